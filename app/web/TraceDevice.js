// The trace of the web build: the game writes its JSON Lines to /dev/thrustercup-trace, and every
// complete line goes to the console and to window.thrusterTrace, where a test reads it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const lines = (window.thrusterTrace = window.thrusterTrace || []);
  const decoder = new TextDecoder();
  let pending = [];
  const device = FS.makedev(64, 1);
  FS.registerDevice(device, {
    open: function () {},
    close: function () {},
    write: function (stream, buffer, offset, length) {
      for (let i = offset; i < offset + length; ++i) {
        if (buffer[i] !== 10) {
          pending.push(buffer[i]);
          continue;
        }
        const line = decoder.decode(new Uint8Array(pending));
        pending = [];
        lines.push(line);
        console.log(line);
      }
      return length;
    },
  });
  FS.mkdev("/dev/thrustercup-trace", device);
});
