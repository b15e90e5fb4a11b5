// A page for the browser front end's tests under node: a 2048x1536 canvas
// and an audio output that record what the app asks of them.
Module['wsCalls'] = [];
Module['wsCanvas'] = {
  width: () => 2048,
  height: () => 1536,
  beginFrame: (r, g, b, x, y, w, h) => Module.wsCalls.push(w > 0 ? 'begin ' + x + ' ' + y + ' ' + w + 'x' + h : 'begin'),
  fillRect: () => Module.wsCalls.push('rect'),
  drawPicture: (name, t, rect, c, w, h) => Module.wsCalls.push('picture ' + name + ' ' + w + 'x' + h),
  drawText: (font, size, line) => Module.wsCalls.push('text ' + line),
  endFrame: () => Module.wsCalls.push('end'),
  pendingPictures: () => 0,
  generation: () => 0,
  measure: (font, size, line) => line.length * size * 0.5,
  lineSpacing: () => 1.25,
};
Module['wsAudio'] = {
  play: (file, oneShot) => Module.wsCalls.push((oneShot ? 'one-shot ' : 'play ') + file),
  stopAll: () => Module.wsCalls.push('stop'),
  progress: () => 1,
};
Module['wsPage'] = {
  storeModel: (json) => Module.wsCalls.push('store ' + json),
  announceFocus: (name) => Module.wsCalls.push('focus ' + name),
};
