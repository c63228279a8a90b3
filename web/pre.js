// Runs inside the game's module before it starts: the players' folder in the browser's storage, the page's
// options as the game's command line, sound started on the first tap, and the loading bar.
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var args = ['--data-dir', '/save'];
  var autoplay = params.get('autoplay');
  if (autoplay !== null && /^[0-9]{1,4}$/.test(autoplay)) args.push('--autoplay', autoplay);
  if (params.get('stats') !== null) args.push('--stats');
  if (params.get('verbose') !== null) args.push('--verbose');
  var playAs = params.get('play-as');
  if (playAs) args.push('--play-as', playAs);
  var seed = params.get('seed');
  if (seed !== null && /^[0-9]{1,9}$/.test(seed)) args.push('--seed', seed);
  var script = params.get('script');
  if (script) args.push('--script', '/tmp/script.txt');
  Module.arguments = args;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The players' files: read from the browser's storage before the game starts.
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('sb-save');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Starblocks: the saved players could not be read: ' + err);
      removeRunDependency('sb-save');
    });
    // A play script named by the page's address, fetched from the same place as the page.
    if (script) {
      addRunDependency('sb-script');
      var url = new URL(script, location.href);
      if (url.origin !== location.origin) {
        console.warn('Starblocks: a play script is taken only from this page\'s own site');
        FS.writeFile('/tmp/script.txt', '');
        removeRunDependency('sb-script');
      } else {
        fetch(url.href).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.text();
        }).then(function (text) {
          FS.writeFile('/tmp/script.txt', text);
        }).catch(function (e) {
          console.warn('Starblocks: the play script could not be fetched: ' + e);
          FS.writeFile('/tmp/script.txt', '');
        }).finally(function () { removeRunDependency('sb-script'); });
      }
    }
  });

  // Every change of the players' files goes to the browser's storage; changes close together share one write.
  var saving = false, again = false;
  Module.sbSaved = 0;
  Module.sbSaveSoon = function () {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('Starblocks: the players could not be saved: ' + err);
      else Module.sbSaved++;
      saving = false;
      if (again) { again = false; Module.sbSaveSoon(); }
    });
  };
  if (typeof document !== 'undefined')
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') Module.sbSaveSoon();
    });

  // Browsers start sound only after a tap or a key: the first one resumes the game's sound.
  Module.sbUserGesture = function () {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
    }
  };

  Module.sbFirstFrame = function () {
    Module.sbFirstFrameMs = performance.now();
    if (typeof window !== 'undefined' && window.sbOnFirstFrame) window.sbOnFirstFrame();
  };
  Module.sbRunEnded = function () {
    Module.sbEnded = true;
    if (typeof window !== 'undefined' && window.sbOnRunEnded) window.sbOnRunEnded();
  };
})();
