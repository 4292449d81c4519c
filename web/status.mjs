// The status line, a live region: it says what is wrong until it is put right; an answer to
// an action, or a notice about the text box, takes its place until the next change (a notice
// for a few seconds at most). None moves the focus.

// How long a notice stays on the status line.
export const NoticeMilliseconds = 4000;

// What shows a { message, kind } on element. A message equal to the one shown is taken away for
// one painted frame first, so that it is seen and heard again; every message fades in.
function displayOn(element) {
  let displayed = 0;  // counts messages, so that one held back does not cover a newer one
  return async ({ message, kind }) => {
    const turn = ++displayed;
    if (message !== '' && element.textContent === message) {
      element.textContent = '';
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      if (turn !== displayed) return;
    }
    element.textContent = message;
    element.className = kind;
    if (message !== '') element.animate([{ opacity: 0 }, { opacity: 1 }], { duration: 250, easing: 'ease-out' });
  };
}

export function statusLine(element) {
  let lasting = { message: '', kind: '' };
  let noticeTimer = 0;
  let passing = false;  // an answer or a notice is shown
  let saidNow = false;  // it was said in this task: the change that brought it is not the next
  const display = displayOn(element);

  // A message posted to itself arrives in a later task, after the change that said it, even
  // where timers are held back.
  const later = new MessageChannel();
  later.port1.onmessage = () => { saidNow = false; };
  const pass = (shown) => {
    clearTimeout(noticeTimer);
    passing = true;
    saidNow = true;
    later.port2.postMessage(null);
    display(shown);
  };
  const back = () => {
    clearTimeout(noticeTimer);
    passing = false;
    display(lasting);
  };

  return {
    // Says message until the next one; failed marks it as a failure.
    show(message, failed = false) {
      clearTimeout(noticeTimer);
      passing = false;
      lasting = { message, kind: failed ? 'failed' : '' };
      display(lasting);
    },
    // Says what became of an action until the next change, then what was said before it.
    answer(message, failed = false) {
      pass({ message, kind: failed ? 'failed' : '' });
    },
    // Says message until the next change or for a few seconds, then what was said before it.
    notice(message) {
      pass({ message, kind: 'notice' });
      noticeTimer = setTimeout(back, NoticeMilliseconds);
    },
    // Something changed: an answer or a notice said before it is over.
    changed() {
      if (passing && !saidNow) back();
    },
  };
}
