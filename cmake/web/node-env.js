// Under node, the program sees the environment it was started with (by
// default emscripten gives getenv a fixed set of its own).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env) {
    for (var name in process.env) ENV[name] = process.env[name];
  }
});
