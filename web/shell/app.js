// The page around the app: loads fonts, the clip manifest and the app's
// wasm behind a loading screen, then runs the app's frames on
// requestAnimationFrame, draws what it asks for on a Canvas2D, turns pointer
// events into its presses, moves and releases (and the keys of keyboard and
// switch play into its keys), and plays its clips through
// WebAudio. The app asks for a frame only while something is due, so a still
// screen costs nothing.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const loading = document.getElementById('loading');
  const loadingFill = document.getElementById('loading-fill');
  const loadingProblem = document.getElementById('loading-problem');

  // What the page's tests read: the app's trace (screens opened, clips
  // played), frame times and when the first screen was drawn.
  const status = {
    trace: [],
    audioState: () => (audioContext ? audioContext.state : 'none'),
    frameMilliseconds: [],
    framesRun: 0,
    clipsDecoded: 0,
    clipsFailed: 0,
    clipFormat: '',
    // The service worker's clip set: { total, missing, failed } once it has said.
    offlineClips: null,
    clipSetKeptAt: 0,
    // What the live region said, in order.
    focusNames: [],
    framesDrawn: 0,
    // Frames kept back while their pictures were being made, frames drawn
    // with pictures still missing (a hold that ran out, a resized canvas),
    // and pictures drawn from a raster at another size meanwhile.
    framesHeld: 0,
    framesDrawnMissing: 0,
    // Frames that drew only the region they changed.
    regionsDrawn: 0,
    standInsDrawn: 0,
    firstScreenAt: 0,
    ready: false,
    problem: '',
  };
  window.wordStudy = status;

  // ---- Sizes: the canvas has the device's pixels, so nothing is blurry.

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width === width && canvas.height === height) return false;
    canvas.width = width;
    canvas.height = height;
    canvasCleared = true;
    return true;
  }

  // ---- Fonts: Andika, a Latin subset made at build, loaded before the first screen.

  let fontTable = {};
  const measureCtx = document.createElement('canvas').getContext('2d');

  function familyOf(font) {
    return font === 'Andika-Bold' ? 'WS Andika Bold' : 'WS Andika';
  }
  function fontInfo(font) {
    return fontTable[font === 'Andika-Bold' ? 'Andika-Bold' : 'Andika'] || { ascent: 0.9, spacing: 1.2 };
  }

  async function loadFonts(onLoaded) {
    fontTable = await (await fetch('fonts/fonts.json')).json();
    await Promise.all(Object.keys(fontTable).map(async (name) => {
      const face = new FontFace(familyOf(name), 'url(' + fontTable[name].file + ')');
      document.fonts.add(await face.load());
      onLoaded();
    }));
  }

  // ---- Pictures: each SVG is fetched once, then rasterised once for every
  // size it is drawn at (and every tint) and kept, as natively.

  const pictures = new Map();
  let pictureGeneration = 0;
  let pendingPictures = 0;
  const rasters = new Map();
  let rasterPixels = 0;
  const MaxRasterPixels = 96 * 1024 * 1024;

  function picture(name) {
    let entry = pictures.get(name);
    if (entry) return entry;
    entry = { image: new Image(), ready: false, failed: false };
    pictures.set(name, entry);
    pendingPictures++;
    entry.image.decoding = 'async';
    entry.image.onload = () => {
      entry.ready = true;
      pendingPictures--;
      pictureGeneration++;
      requestFrame();
    };
    entry.image.onerror = () => {
      entry.failed = true;
      pendingPictures--;
      console.warn('picture ' + name + ' not found (art/' + name + '.svg): not drawn');
    };
    entry.image.src = 'art/' + name + '.svg';
    return entry;
  }

  // Rasterising an SVG is the costliest thing the page does (a full-screen
  // background is tens of milliseconds), so it never happens inside a
  // frame: a frame asks for the rasters it lacks and they are made between
  // frames. Where the browser rasterises a picture at a given size for
  // createImageBitmap, it does so away from the page's thread, and all the
  // queued pictures at once; elsewhere (or once that has failed) the raster
  // is drawn on the page's thread in tasks of its own, a big picture in
  // bands, each task a few milliseconds, so no task blocks a touch for
  // long. A tint is applied in bands too. Once every queued raster is made,
  // the picture generation moves and the app draws the frame again.
  const rasterQueue = [];
  const queuedRasters = new Set();
  // The newest raster of each picture and tint at any size: drawn scaled
  // while the canvas changed size and the exact one is on its way.
  const latestRasters = new Map();
  const RasterSliceMilliseconds = 6;
  const BandPixels = 512 * 1024;
  let bitmapRasters = typeof createImageBitmap === 'function';
  let rasterWorkScheduled = false;
  const rasterChannel = new MessageChannel();
  rasterChannel.port1.onmessage = runRasterWork;

  function rasterKeys(name, width, height, r, g, b) {
    const tint = r !== 1 || g !== 1 || b !== 1 ? '\n' + r + ',' + g + ',' + b : '';
    return [name + '\n' + width + 'x' + height + tint, name + tint];
  }

  function tinted(job) {
    const [r, g, b] = job.tint;
    return r !== 1 || g !== 1 || b !== 1;
  }

  // The raster of the picture at the size, or null while it is being made
  // (it is queued then).
  function raster(name, entry, width, height, r, g, b) {
    const [key, family] = rasterKeys(name, width, height, r, g, b);
    const made = rasters.get(key);
    if (made) {
      // Most recently used last, so the oldest go first when memory is short.
      rasters.delete(key);
      rasters.set(key, made);
      return made;
    }
    if (!queuedRasters.has(key)) {
      queuedRasters.add(key);
      // state: 'queued', 'decoding' (its bitmap on its way) or 'bands'.
      rasterQueue.push({ key, family, entry, width, height, tint: [r, g, b], state: 'queued', source: entry.image,
                         made: null, canvas: null, row: 0 });
      scheduleRasterWork();
    }
    return null;
  }

  function standIn(name, r, g, b) {
    const made = latestRasters.get(rasterKeys(name, 0, 0, r, g, b)[1]);
    return made && made.width > 0 ? made : null;
  }

  function scheduleRasterWork() {
    if (rasterWorkScheduled) return;
    rasterWorkScheduled = true;
    rasterChannel.port2.postMessage(0);
  }

  function runRasterWork() {
    rasterWorkScheduled = false;
    const started = performance.now();
    // Asking for a bitmap costs this thread a little too (the SVG's
    // drawing is prepared here, up to a millisecond or two each), so a
    // screen of many pictures asks in slices as well.
    let job;
    while ((job = rasterQueue.find((queued) => queued.state === 'queued' || queued.state === 'bands')) &&
           performance.now() - started < RasterSliceMilliseconds) {
      if (job.state === 'queued' && bitmapRasters) {
        makeBitmap(job);
      } else {
        job.state = 'bands';
        if (rasterBand(job)) finishRaster(job, job.canvas);
      }
    }
    if (job) scheduleRasterWork();
    rasterQueueChanged();
  }

  // The picture at the job's size as an ImageBitmap, made by the browser
  // away from this thread; a tint is then applied in bands. A browser that
  // refuses (or ignores the size) gets the bands from then on.
  function makeBitmap(job) {
    job.state = 'decoding';
    createImageBitmap(job.entry.image, { resizeWidth: job.width, resizeHeight: job.height })
      .then((bitmap) => {
        if (bitmap.width !== job.width || bitmap.height !== job.height) {
          bitmap.close();
          throw new Error('the bitmap came at another size');
        }
        if (tinted(job)) {
          job.source = bitmap;
          job.state = 'bands';
        } else {
          finishRaster(job, bitmap);
        }
      })
      .catch(() => {
        bitmapRasters = false;
        job.state = 'bands';
      })
      .finally(scheduleRasterWork);
  }

  function finishRaster(job, made) {
    const at = rasterQueue.indexOf(job);
    if (at >= 0) rasterQueue.splice(at, 1);
    queuedRasters.delete(job.key);
    if (job.source !== job.entry.image && job.source !== made) job.source.close();
    job.state = 'done';
    keepRaster(job, made);
  }

  // Once nothing is queued any more, the frame that waits for it is drawn.
  function rasterQueueChanged() {
    if (rasterQueue.length > 0 || rasterWorkScheduled) return;
    pictureGeneration++;
    requestFrame();
  }

  // Draws the next band of rows of the job's picture (the SVG, or its
  // bitmap for a tint); true once whole.
  function rasterBand(job) {
    const { width, height, source } = job;
    if (!job.canvas) {
      job.canvas = document.createElement('canvas');
      job.canvas.width = width;
      job.canvas.height = height;
    }
    const rows = Math.max(1, Math.floor(BandPixels / width));
    const top = job.row;
    const bottom = Math.min(height, top + rows);
    // Rasters are made on the CPU (and read from there, see below), so the
    // GPU only ever gets whole pictures.
    const c = job.canvas.getContext('2d', { willReadFrequently: true });
    c.save();
    c.beginPath();
    c.rect(0, top, width, bottom - top);
    c.clip();
    c.drawImage(source, 0, 0, width, height);
    if (tinted(job)) {
      // Multiplied by the tint, then cut back to the picture's own shape.
      const [r, g, b] = job.tint;
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = rgb(r, g, b);
      c.fillRect(0, top, width, bottom - top);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(source, 0, 0, width, height);
    }
    c.restore();
    // A canvas draws lazily, at its first use: reading a pixel makes it
    // rasterise the band now, in this task, not in the next frame's.
    c.getImageData(0, top, 1, 1);
    job.row = bottom;
    return bottom >= height;
  }

  function keepRaster(job, made) {
    rasters.set(job.key, made);
    latestRasters.set(job.family, made);
    rasterPixels += made.width * made.height;
    for (const [oldKey, old] of rasters) {
      if (rasterPixels <= MaxRasterPixels || oldKey === job.key) break;
      rasterPixels -= old.width * old.height;
      if (old.close) old.close();
      else old.width = old.height = 0;
      rasters.delete(oldKey);
    }
  }

  function rgb(r, g, b) {
    return 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
  }

  // The transform maps local units (y up) to canvas pixels (y down); drawing
  // starts at the rectangle's top-left corner with y turned back downwards.
  function place(t, x, top) {
    ctx.setTransform(t[0], t[1], t[2], t[3], t[4], t[5]);
    ctx.translate(x, top);
    ctx.scale(1, -1);
  }

  // A frame is recorded, then painted at its end, unless a picture in it is
  // still being rasterised: then the canvas keeps the frame before (for at
  // most MaxHoldMilliseconds, after which the app draws it again as it is)
  // and the whole frame comes once its rasters are made, so a new screen
  // never shows with pictures missing. A canvas just resized holds nothing
  // (it is blank): a picture on its way is drawn from its raster at another
  // size meanwhile.
  const MaxHoldMilliseconds = 250;
  let frameOps = [];
  let frameMissing = 0;
  let frameStandIns = 0;
  let heldSince = 0;
  let holdTimer = 0;
  let canvasCleared = true;

  // The canvas region frames have changed since it was last painted: null
  // for none, [x, y, width, height], or the whole canvas.
  const WholeCanvas = 'whole';
  let unpainted = null;
  // Where the canvas shows pictures missing or drawn from a raster at another
  // size, and where this frame does: a picture made since needs only its own
  // place painted again, not the whole canvas.
  let incompleteOnCanvas = null;
  let frameIncomplete = null;

  // The canvas pixels a drawing of the rectangle covers, a little wider for
  // its softened edges.
  function canvasBounds(t, rect) {
    const [x, y, w, h] = rect;
    const xs = [x, x + w, x, x + w].map((cx, i) => t[0] * cx + t[2] * (i < 2 ? y : y + h) + t[4]);
    const ys = [x, x + w, x, x + w].map((cx, i) => t[1] * cx + t[3] * (i < 2 ? y : y + h) + t[5]);
    const left = Math.floor(Math.min(...xs)) - 2;
    const top = Math.floor(Math.min(...ys)) - 2;
    return [left, top, Math.ceil(Math.max(...xs)) + 2 - left, Math.ceil(Math.max(...ys)) + 2 - top];
  }

  function unite(region, other) {
    if (!region) return other;
    const left = Math.min(region[0], other[0]);
    const top = Math.min(region[1], other[1]);
    const right = Math.max(region[0] + region[2], other[0] + other[2]);
    const bottom = Math.max(region[1] + region[3], other[1] + other[3]);
    return [left, top, right - left, bottom - top];
  }

  function endHoldLater(now) {
    if (holdTimer) return;
    holdTimer = setTimeout(() => {
      holdTimer = 0;
      if (heldSince === 0 || !app) return;
      app._ws_web_canvas_changed();
      requestFrame();
    }, Math.max(0, heldSince + MaxHoldMilliseconds - now) + 1);
  }

  function paintRect(t, rect, c) {
    place(t, rect[0], rect[1] + rect[3]);
    ctx.globalAlpha = c[3];
    ctx.fillStyle = rgb(c[0], c[1], c[2]);
    ctx.fillRect(0, 0, rect[2], rect[3]);
  }

  const canvasApi = {
    width: () => canvas.width,
    height: () => canvas.height,
    beginFrame(r, g, b, x, y, w, h) {
      // The region the app changes; frames held meanwhile add theirs.
      unpainted = w > 0 && unpainted !== WholeCanvas ? unite(unpainted, [x, y, w, h]) : WholeCanvas;
      frameOps = [() => {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = rgb(r, g, b);
        ctx.fillRect(0, 0, canvas.width, canvas.height);
      }];
      frameMissing = 0;
      frameStandIns = 0;
      frameIncomplete = null;
    },
    fillRect(t, rect, c) {
      const [tc, rc, cc] = [t.slice(), rect.slice(), c.slice()];
      frameOps.push(() => paintRect(tc, rc, cc));
    },
    drawPicture(name, t, rect, c, rasterWidth, rasterHeight, preserveAspect) {
      const entry = picture(name);
      if (!entry.ready) {
        // Still on its way, it holds the frame as a raster would; a picture
        // that failed is left out.
        if (!entry.failed) {
          frameMissing++;
          frameIncomplete = unite(frameIncomplete, canvasBounds(t, rect));
        }
        return;
      }
      let [x, y, w, h] = rect;
      const iw = entry.image.naturalWidth;
      const ih = entry.image.naturalHeight;
      if (preserveAspect && iw > 0 && ih > 0 && w > 0 && h > 0) {
        const aspect = iw / ih;
        if (w / h > aspect) {
          const fitted = h * aspect;
          x += (w - fitted) / 2;
          rasterWidth = Math.max(1, Math.round(rasterWidth * fitted / w));
          w = fitted;
        } else {
          const fitted = w / aspect;
          y += (h - fitted) / 2;
          rasterHeight = Math.max(1, Math.round(rasterHeight * fitted / h));
          h = fitted;
        }
      }
      let image = raster(name, entry, rasterWidth, rasterHeight, c[0], c[1], c[2]);
      if (!image) {
        frameMissing++;
        frameIncomplete = unite(frameIncomplete, canvasBounds(t, rect));
        image = standIn(name, c[0], c[1], c[2]);
        if (!image) return;
        frameStandIns++;
      }
      const tc = t.slice();
      const alpha = c[3];
      // Upright and at its raster's size: copied pixel for pixel at whole
      // pixels, which a software canvas does several times faster than a
      // filtered draw (and sharper).
      const across = tc[0] * w;
      const down = -tc[3] * h;
      const whole = tc[1] === 0 && tc[2] === 0 && Math.abs(across - image.width) < 0.5 &&
                    Math.abs(down - image.height) < 0.5;
      frameOps.push(whole ? () => {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = alpha;
        ctx.drawImage(image, Math.round(tc[0] * x + tc[4]), Math.round(tc[3] * (y + h) + tc[5]));
      } : () => {
        place(tc, x, y + h);
        ctx.globalAlpha = alpha;
        ctx.drawImage(image, 0, 0, w, h);
      });
    },
    drawText(font, size, line, t, rect, c) {
      const [tc, rc, cc] = [t.slice(), rect.slice(), c.slice()];
      frameOps.push(() => {
        place(tc, rc[0], rc[1] + rc[3]);
        ctx.globalAlpha = cc[3];
        ctx.fillStyle = rgb(cc[0], cc[1], cc[2]);
        ctx.font = size + 'px "' + familyOf(font) + '"';
        ctx.textBaseline = 'alphabetic';
        ctx.fillText(line, 0, fontInfo(font).ascent * size);
      });
    },
    endFrame() {
      const now = performance.now();
      // Behind the loading screen the canvas is not seen: a frame there
      // waits for all its pictures, as the loading screen does, rather
      // than being painted without them first.
      if (frameMissing > 0 && !status.ready) {
        status.framesHeld++;
        return;
      }
      if (frameMissing > 0 && !canvasCleared) {
        if (heldSince === 0) heldSince = now;
        if (now - heldSince < MaxHoldMilliseconds) {
          status.framesHeld++;
          endHoldLater(now);
          return;
        }
      }
      // Only the region that changed is drawn again, and where pictures were
      // missing: the rest of the canvas holds these pixels already.
      const region = canvasCleared || unpainted === WholeCanvas ? WholeCanvas
                                                                 : unite(unpainted, incompleteOnCanvas || unpainted);
      ctx.save();
      if (region !== WholeCanvas) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(region[0], region[1], region[2], region[3]);
        ctx.clip();
        status.regionsDrawn++;
      }
      for (const op of frameOps) op();
      ctx.restore();
      unpainted = null;
      incompleteOnCanvas = frameIncomplete;
      frameOps = [];
      ctx.globalAlpha = 1;
      heldSince = 0;
      clearTimeout(holdTimer);
      holdTimer = 0;
      canvasCleared = false;
      status.framesDrawn++;
      status.framesDrawnMissing += frameMissing > 0 ? 1 : 0;
      status.standInsDrawn += frameStandIns;
    },
    pendingPictures: () => pendingPictures + rasterQueue.length,
    generation: () => pictureGeneration,
    measure(font, size, line) {
      measureCtx.font = size + 'px "' + familyOf(font) + '"';
      return measureCtx.measureText(line).width;
    },
    lineSpacing: (font) => fontInfo(font).spacing,
  };

  // ---- Audio: WebAudio, resumed on the first touch. Ogg Opus where the
  // browser decodes it, else the AAC copy made at build.

  // Making an AudioContext waits for the browser's audio service, which a
  // browser that has not used audio yet starts first: about a tenth of a
  // second of this thread in a fresh Chromium, against a few milliseconds
  // once it runs. So the service is asked for the audio devices first,
  // which starts it without holding this thread, and the context is made
  // once it has answered (in a second at most), in a task of its own.
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  let audioContext = null;
  const audioReady = AudioContextClass ? startAudioService().then(() => nextTask()).then(() => {
    audioContext = new AudioContextClass();
    // A touch came first: it may play now.
    if (!firstTouch) wakeAudioForTouch();
    return audioContext;
  }) : Promise.resolve(null);

  function startAudioService() {
    const devices = navigator.mediaDevices;
    if (!devices || typeof devices.enumerateDevices !== 'function') return Promise.resolve();
    return Promise.race([devices.enumerateDevices().catch(() => {}),
                         new Promise((resolve) => setTimeout(resolve, 1000))]);
  }
  const probe = document.createElement('audio');
  // ?clips=aac takes the AAC copies where Opus would play (a test of the fallback).
  const opus = new URLSearchParams(location.search).get('clips') !== 'aac' &&
               (probe.canPlayType('audio/ogg; codecs=opus') !== '' || probe.canPlayType('audio/webm; codecs=opus') !== '');
  status.clipFormat = opus ? 'opus' : 'aac';
  const clips = new Map();
  let current = null;
  let playSerial = 0;
  let clipsWanted = 0;
  let clipsLoaded = 0;

  function clipFile(file) {
    return opus ? file : file.replace(/\.(opus|ogg)$/, '.m4a');
  }

  // A clip that failed (offline, say) is forgotten, so the next play of it
  // fetches it again; its warning is said once.
  const clipsWarned = new Set();

  function clipBuffer(file) {
    let entry = clips.get(file);
    if (!entry) {
      clipsWanted++;
      entry = fetch(clipFile(file))
        .then((response) => {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        })
        // The callback form: older Safari has no promise from decodeAudioData.
        .then((bytes) => audioReady.then((context) =>
          new Promise((resolve, reject) => context.decodeAudioData(bytes, resolve, reject))))
        .then((buffer) => {
          status.clipsDecoded++;
          return buffer;
        })
        .catch((error) => {
          status.clipsFailed++;
          clips.delete(file);
          if (!clipsWarned.has(file)) {
            clipsWarned.add(file);
            console.warn('clip ' + clipFile(file) + ' cannot be played: ' + error);
          }
          return null;
        })
        .finally(() => clipsLoaded++);
      clips.set(file, entry);
    }
    return entry;
  }

  function stopCurrent() {
    if (current) {
      try { current.stop(); } catch (e) { /* already ended */ }
      current = null;
    }
  }

  // The context sleeps about two seconds after the last clip ends (a running
  // context costs a few percent of a core even when silent) and wakes for the
  // next play; a clip started while it wakes begins when it runs, from its start.
  const SleepAfterMilliseconds = 2000;
  let clipsSounding = 0;
  let sleepTimer = 0;

  function wakeAudio() {
    clearTimeout(sleepTimer);
    sleepTimer = 0;
    if (!firstTouch && audioContext && audioContext.state === 'suspended') audioContext.resume().catch(() => {});
  }

  function sleepAudioSoon() {
    if (clipsSounding > 0) return;
    clearTimeout(sleepTimer);
    sleepTimer = setTimeout(() => {
      sleepTimer = 0;
      if (clipsSounding === 0 && audioContext && audioContext.state === 'running') audioContext.suspend().catch(() => {});
    }, SleepAfterMilliseconds);
  }

  const audioApi = {
    play(file, oneShot) {
      status.trace.push('clip ' + file);
      offlineClips.played(clipFile(file));
      if (!AudioContextClass) return;
      wakeAudio();
      const serial = oneShot ? playSerial : ++playSerial;
      if (!oneShot) stopCurrent();
      clipBuffer(file).then((buffer) => {
        // A clip that arrives after another replaced it stays silent.
        if (!buffer || (!oneShot && serial !== playSerial)) {
          sleepAudioSoon();
          return;
        }
        wakeAudio();
        const source = audioContext.createBufferSource();
        source.buffer = buffer;
        source.connect(audioContext.destination);
        clipsSounding++;
        source.onended = () => {
          clipsSounding--;
          sleepAudioSoon();
        };
        source.start();
        if (!oneShot) {
          stopCurrent();
          current = source;
        }
      });
    },
    stopAll() {
      ++playSerial;
      stopCurrent();
    },
    progress: () => (clipsWanted === 0 ? 1 : clipsLoaded / clipsWanted),
  };

  // ---- The whole clip set offline: once the home screen is drawn, the
  // service worker fetches every clip in this browser's format in the
  // background, the folder of the clip played last (the opened week) first.
  // Nothing is said of it unless the page is offline with clips missing.

  const offlineNote = document.getElementById('offline-note');
  const offlineClips = {
    folder: '',
    missing: -1,
    worker() {
      const control = 'serviceWorker' in navigator && navigator.serviceWorker.controller;
      return control || null;
    },
    start() {
      if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
      navigator.serviceWorker.addEventListener('message', (event) => {
        const message = event.data || {};
        if (message.type !== 'clips') return;
        status.offlineClips = { total: message.total, missing: message.missing, failed: message.failed };
        if (message.missing === 0 && !status.clipSetKeptAt) status.clipSetKeptAt = performance.now();
        this.missing = message.missing;
        this.showNote();
      });
      window.addEventListener('online', () => { this.showNote(); this.ask(); });
      window.addEventListener('offline', () => this.showNote());
      this.ask();
    },
    ask() {
      navigator.serviceWorker.ready.then((registration) => {
        const worker = registration.active;
        if (worker) worker.postMessage({ type: 'clip-set', format: opus ? 'opus' : 'aac', first: this.folder });
      }).catch(() => {});
    },
    played(file) {
      const folder = file.slice(0, file.lastIndexOf('/'));
      if (folder === this.folder || /\/General$/.test(folder)) return;
      this.folder = folder;
      const worker = this.worker();
      if (worker) worker.postMessage({ type: 'clips-first', folder });
    },
    showNote() {
      const show = !navigator.onLine && this.missing > 0;
      if (show) offlineNote.textContent = 'Offline: ' + this.missing + ' words are not on this device yet.';
      offlineNote.hidden = !show;
    },
  };

  // ---- The frame loop: a frame when the app asks for one, never otherwise.

  let app = null;
  let frameScheduled = false;
  let wakeTimer = 0;

  function requestFrame() {
    if (frameScheduled || !app) return;
    frameScheduled = true;
    clearTimeout(wakeTimer);
    requestAnimationFrame(runFrame);
  }

  function runFrame() {
    frameScheduled = false;
    if (fitCanvas()) app._ws_web_canvas_changed();
    const started = performance.now();
    const wait = app._ws_web_frame(started / 1000);
    status.frameMilliseconds.push(performance.now() - started);
    if (status.frameMilliseconds.length > 600) status.frameMilliseconds.splice(0, 300);
    status.framesRun++;
    if (wait === 0) requestFrame();
    else if (wait > 0) wakeTimer = setTimeout(requestFrame, wait * 1000);
  }

  // ---- Pointers: captured, so a drag that leaves the canvas still ends;
  // all released when the page loses focus.

  const touchIds = new Map();
  let nextTouchId = 1;

  function pointerId(event) {
    if (event.pointerType === 'mouse') return -1;
    let id = touchIds.get(event.pointerId);
    if (id === undefined) {
      id = nextTouchId++;
      touchIds.set(event.pointerId, id);
    }
    return id;
  }

  function sendPointer(kind, event) {
    if (!app) return;
    const bounds = canvas.getBoundingClientRect();
    const ratio = canvas.width / Math.max(1, bounds.width);
    const x = (event.clientX - bounds.left) * ratio;
    const y = (event.clientY - bounds.top) * (canvas.height / Math.max(1, bounds.height));
    const id = pointerId(event);
    if (kind >= 2) touchIds.delete(event.pointerId);
    if (app._ws_web_pointer(kind, id, x, y)) requestFrame();
  }

  let firstTouch = true;
  function wakeAudioForTouch() {
    if (audioContext && audioContext.state !== 'running') {
      audioContext.resume().catch(() => {});
      // Nothing may play after all: it sleeps again.
      sleepAudioSoon();
    }
  }

  function onFirstTouch() {
    if (!firstTouch) return;
    firstTouch = false;
    wakeAudioForTouch();
    const root = document.documentElement;
    const full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full && !document.fullscreenElement) {
      try {
        const asked = full.call(root, { navigationUI: 'hide' });
        if (asked && asked.catch) asked.catch(() => {});
      } catch (e) { /* not allowed here */ }
    }
  }

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    onFirstTouch();
    try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* pointer already gone */ }
    sendPointer(0, event);
  });
  canvas.addEventListener('pointermove', (event) => {
    event.preventDefault();
    sendPointer(1, event);
  });
  canvas.addEventListener('pointerup', (event) => {
    event.preventDefault();
    sendPointer(2, event);
  });
  canvas.addEventListener('pointercancel', (event) => sendPointer(3, event));
  // Audio may only start from a touch the page got; some browsers count
  // only the touch's end.
  canvas.addEventListener('touchend', onFirstTouch);
  for (const name of ['touchstart', 'touchmove', 'contextmenu', 'gesturestart', 'dblclick']) {
    canvas.addEventListener(name, (event) => event.preventDefault(), { passive: false });
  }

  // ---- Keys of keyboard and switch play (a switch sends Space or Enter):
  // these go to the app and nowhere else, so the page never scrolls and the
  // browser's focus never leaves the canvas; every other key (and any with
  // Ctrl, Alt or Meta, the browser's own shortcuts) is the browser's.

  const playKeys = {
    Tab: 'Tab', ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
    Enter: 'Enter', ' ': 'Space', Spacebar: 'Space', Escape: 'Escape', Esc: 'Escape',
  };

  function playKeyName(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return null;
    const name = playKeys[event.key];
    if (name === 'Tab' && event.shiftKey) return 'Shift+Tab';
    return name || null;
  }

  window.addEventListener('keydown', (event) => {
    const name = playKeyName(event);
    if (!name) return;
    event.preventDefault();
    // A keyboard or switch user's first key starts the audio as a touch does.
    onFirstTouch();
    if (app && app.ccall('ws_web_key', 'number', ['string'], [name])) requestFrame();
  });

  function releaseAll() {
    touchIds.clear();
    if (app) {
      app._ws_web_release_all();
      requestFrame();
    }
  }
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      releaseAll();
      saveRun();
    }
    else if (app) { app._ws_web_canvas_changed(); requestFrame(); }
  });
  window.addEventListener('resize', () => {
    if (app && fitCanvas()) {
      app._ws_web_canvas_changed();
      requestFrame();
    }
  });

  // ---- The run kept in this tab: the app hands its model after every change
  // and it goes into the tab's sessionStorage, which dies with the tab, so a
  // reload (or a phone discarding the tab in the background) resumes where
  // the child was. Nothing else is stored anywhere.

  const keptRun = {
    key: 'wordstudy-model',
    warned: false,
    read() {
      try {
        return window.sessionStorage.getItem(this.key);
      } catch (e) {
        return null;
      }
    },
    store(json) {
      try {
        window.sessionStorage.setItem(this.key, json);
      } catch (e) {
        if (!this.warned) console.warn('the run cannot be kept in this tab (' + e + '): a reload starts afresh');
        this.warned = true;
      }
    },
  };
  // The live region says the focused object's name as keys or scanning move it.
  const focusName = document.getElementById('focus-name');
  const pageApi = {
    storeModel: (json) => keptRun.store(json),
    announceFocus(name) {
      focusName.textContent = name;
      status.focusNames.push(name);
    },
  };
  function saveRun() {
    if (app) app._ws_web_save_model();
  }
  window.addEventListener('pagehide', saveRun);

  // ---- Start-up behind the loading screen.

  let steps = 0;
  let stepsDone = 0;
  // The bar follows the bytes of the app's wasm (most of the download) as
  // they arrive, then the fonts and manifest, then the first screen's
  // pictures and clips, so it moves all the way on a slow link.
  const WasmBytes = @WS_WASM_BYTES@;
  let wasmBytesRead = 0;
  function progress() {
    const share = steps === 0 ? 0 : stepsDone / steps;
    const wasmShare = Math.min(1, wasmBytesRead / WasmBytes);
    const pictureShare = pictures.size === 0 ? 0 : (pictures.size - pendingPictures) / pictures.size;
    const audioShare = audioApi.progress();
    const overall = app ? 0.85 + 0.1 * pictureShare + 0.05 * audioShare : 0.7 * wasmShare + 0.15 * share;
    loadingFill.style.width = Math.round(overall * 100) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(overall * 100)));
  }
  function step() {
    stepsDone++;
    progress();
  }

  function fail(message) {
    status.problem = message;
    loadingProblem.textContent = message;
    loadingProblem.hidden = false;
    console.error(message);
  }

  // The app's log: its warnings and errors as the console's, everything
  // else (a touched word, a drop) only in the console's verbose level.
  function logLine(line) {
    if (line.startsWith('error: ')) console.error(line);
    else if (line.startsWith('warning: ')) console.warn(line);
    else console.debug(line);
  }

  // Resolves in a task of its own, so the browser may paint and answer
  // input before what follows.
  function nextTask() {
    if (window.scheduler && typeof window.scheduler.yield === 'function') return window.scheduler.yield();
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(script);
    });
  }

  // The wasm is compiled while it downloads; its bytes are counted for the bar.
  function instantiateWasm(imports, receiveInstance) {
    fetch('wordstudy.wasm')
      .then((response) => {
        if (!response.ok) throw new Error('wordstudy.wasm: ' + response.status + ' ' + response.statusText);
        const reader = response.body.getReader();
        const counted = new ReadableStream({
          async pull(controller) {
            const { done, value } = await reader.read();
            if (done) {
              controller.close();
              return;
            }
            wasmBytesRead += value.byteLength;
            progress();
            controller.enqueue(value);
          },
        });
        const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
        return WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(wasm, imports)
          : wasm.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      })
      .then((result) => receiveInstance(result.instance, result.module))
      .catch((error) => fail('Word Study cannot start: ' + error.message));
    // The exports come later, through receiveInstance.
    return {};
  }

  // Offline use is set up once the first screen is drawn, so its downloads
  // never compete with the first screen's.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve();
    return navigator.serviceWorker.register('sw.js')
      .catch((error) => console.warn('offline use unavailable: ' + error));
  }

  // [folder, weeks text, clip list text] of every pack in weeks/index.json;
  // none when the site has no packs.
  async function weekPacks() {
    const index = await fetch('weeks/index.json').then((r) => (r.ok ? r.json() : { packs: [] })).catch(() => ({ packs: [] }));
    const text = (url) => fetch(url).then((r) => (r.ok ? r.text() : ''));
    return Promise.all((index.packs || []).map(async (pack) =>
      [pack.folder, await text(pack.weeks), await text(pack.clips)]));
  }

  async function start() {
    fitCanvas();
    steps = 4;
    // Asked for at once, so its round trips overlap the app's download.
    const packs = weekPacks();
    const appReady = new Promise((resolve) => {
      window.Module = {
        wsCanvas: canvasApi,
        wsAudio: audioApi,
        wsPage: pageApi,
        wsTrace: status.trace,
        instantiateWasm,
        onRuntimeInitialized() {
          step();
          resolve(window.Module);
        },
        print: (line) => console.log(line),
        printErr: logLine,
      };
    });
    const [manifest] = await Promise.all([
      fetch('speech/manifest.tsv').then((r) => (r.ok ? r.text() : '')).finally(step),
      loadFonts(step),
      loadScript('wordstudy.js'),
    ]);
    const module = await appReady;
    // The teacher's week packs the site holds, if any, go to the app before it starts.
    for (const pack of await packs) module.ccall('ws_web_add_pack', null, ['string', 'string', 'string'], pack);
    const query = new URLSearchParams(location.search);
    const seedParam = query.get('seed');
    // ?scan=SECONDS: one-switch play; the app says on the console when it cannot use them.
    const refusal = module.ccall('ws_web_start', 'string', ['string', 'number', 'string', 'string'],
                                 [manifest, seedParam === null ? -1 : Number(seedParam), query.get('scan'),
                                  keptRun.read()]);
    if (refusal) {
      fail('Word Study cannot start: ' + refusal);
      return;
    }
    // The start's steps (the content check, the clips, the packs, the
    // screens, the first screen), each a task of its own.
    for (let more = 1; more > 0;) {
      await nextTask();
      more = module._ws_web_start_step();
      if (more < 0) {
        fail('Word Study cannot start: ' + module.ccall('ws_web_start_refusal', 'string', [], []));
        return;
      }
      progress();
    }
    app = module;
    // Frames run behind the loading screen until the first screen's
    // pictures and clips are in, then it lifts.
    await nextTask();
    runFrame();
    await new Promise((resolve) => {
      const poll = () => {
        progress();
        if (pendingPictures + rasterQueue.length === 0 && audioApi.progress() >= 1) resolve();
        else setTimeout(poll, 30);
      };
      poll();
    });
    // The frame with all its pictures, now, unless it has been drawn: only
    // where they were missing.
    frameScheduled = false;
    runFrame();
    loading.classList.add('done');
    // Once faded, the loading screen leaves the page (and the accessibility tree).
    setTimeout(() => { loading.hidden = true; }, 300);
    status.firstScreenAt = performance.now();
    status.ready = true;
    registerServiceWorker().then(() => offlineClips.start());
  }

  start().catch((error) => fail('Word Study cannot start: ' + error.message));
})();
