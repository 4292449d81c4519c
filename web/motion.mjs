// Plays the preview's frames: the colours move one frame every delay while the letters stay
// where they are laid out. Typing goes on moving from the frame shown. Pause stops on the
// frame shown; for those who ask for less motion, the preview stands on frame 0 until Play.

// button: the Pause/Play button; frameColours(frame): the colours of frame of the latest
// result; recolour(colours): shows them.
export class MotionPlayer {
  constructor(button, frameColours, recolour) {
    Object.assign(this, { button, frameColours, recolour });
    this.frame = 0;
    this.frames = 1;
    this.delay = 0;
    this.timer = 0;
    this.paused = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    button.addEventListener('click', () => this.toggle());
    this.showButton();
  }

  // A new result with frames frames (1: still), shown at delay milliseconds a frame.
  show(frames, delay) {
    this.frames = frames;
    this.button.hidden = frames <= 1;
    if (frames <= 1) {
      this.stop();
      return;
    }
    if (delay !== this.delay) this.stop();
    this.delay = delay;
    this.paint();
    this.run();
  }

  toggle() {
    this.paused = !this.paused;
    this.showButton();
    this.run();
  }

  showButton() {
    this.button.textContent = this.paused ? 'Play' : 'Pause';
  }

  run() {
    if (this.paused || this.frames <= 1) this.stop();
    else if (this.timer === 0) this.timer = setInterval(() => this.next(), this.delay);
  }

  stop() {
    clearInterval(this.timer);
    this.timer = 0;
  }

  next() {
    this.frame = (this.frame + 1) >>> 0;
    this.paint();
  }

  paint() {
    this.recolour(this.frameColours(this.frame));
  }
}
