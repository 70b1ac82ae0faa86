// Appended to the generated script: the automation runner for the page's tests, and sound started by
// the first gesture (browsers keep an AudioContext suspended until the player touches the page).
Module["lumivexCommand"] = function (line) {
  return ccall("lumivex_command", "string", ["string"], [String(line)]);
};
Module["lumivexView"] = function () {
  return JSON.parse(ccall("lumivex_view", "string", [], []));
};

(function () {
  var gestures = ["pointerdown", "pointerup", "touchend", "keydown"];
  function resumeSound() {
    var context = typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (!context) return;
    if (context.state === "suspended") context.resume();
    if (context.state === "running") {
      gestures.forEach(function (type) { document.removeEventListener(type, resumeSound, true); });
    }
  }
  gestures.forEach(function (type) { document.addEventListener(type, resumeSound, true); });
})();
