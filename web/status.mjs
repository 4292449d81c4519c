// The status line, a live region: it says what became of the last action, and a notice about
// the text box takes its place for a few seconds. Neither moves the focus.

// How long a notice stays on the status line.
export const NoticeMilliseconds = 4000;

export function statusLine(element) {
  let lasting = { message: '', kind: '' };
  let noticeTimer = 0;
  let displayed = 0;  // counts messages, so that one held back does not cover a newer one

  // A message equal to the one shown is taken away for one painted frame first, so that it is
  // seen and heard again; every message fades in.
  const display = async ({ message, kind }) => {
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

  return {
    // Says message until the next one; failed marks it as a failure.
    show(message, failed = false) {
      clearTimeout(noticeTimer);
      lasting = { message, kind: failed ? 'failed' : '' };
      display(lasting);
    },
    // Says message for a few seconds, then what was said before it.
    notice(message) {
      clearTimeout(noticeTimer);
      display({ message, kind: 'notice' });
      noticeTimer = setTimeout(() => display(lasting), NoticeMilliseconds);
    },
  };
}
