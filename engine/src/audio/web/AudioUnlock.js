// Browsers start a page's sound only after the person has touched it: OpenAL's Web Audio context
// begins suspended, and the first tap, click or key resumes it. What was queued meanwhile plays
// from there (the engine hum starts with the race, which a tap starts anyway).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const events = ["pointerdown", "touchend", "mousedown", "keydown"];
  const unlock = function () {
    const contexts = typeof AL !== "undefined" && AL.contexts ? Object.values(AL.contexts) : [];
    let waiting = false;
    for (const context of contexts) {
      if (!context || !context.audioCtx) continue;
      if (context.audioCtx.state === "suspended") context.audioCtx.resume();
      waiting = waiting || context.audioCtx.state !== "running";
    }
    // The game may open its context only after the first gesture; keep listening until one runs.
    if (contexts.length && !waiting) for (const name of events) window.removeEventListener(name, unlock, true);
  };
  for (const name of events) window.addEventListener(name, unlock, true);
});
