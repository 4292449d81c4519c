// Copying to the clipboard. Browsers may refuse the clipboard's API without a click of their
// own; then the copy command is tried on a selection of the text.

// Copies text; returns whether it was copied. The focus stays where it was.
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const focused = document.activeElement;
    const holder = document.createElement('textarea');
    holder.value = text;
    holder.setAttribute('aria-hidden', 'true');
    holder.style.position = 'fixed';
    holder.style.opacity = '0';
    document.body.append(holder);
    holder.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
    holder.remove();
    if (focused instanceof HTMLElement) focused.focus();
    return copied;
  }
}
