// SPDX-License-Identifier: MIT
// The page around the magazine: fetches the data files, starts the program, draws its frames,
// and turns keys and touches into its input. The web build places this ahead of the program's
// own loader (--pre-js), on the `Module` object that loader uses.
'use strict';

Module.korvanPage = (function () {
  const DATA_FILES = ['KOR_EDIT.PAK', 'KOR_ARTI.PAK', 'KOR_REVI.PAK', 'KOR_INTE.PAK', 'KOR_ANSI.DAT'];
  const H = 400;  // the picture's lines; its width is 720, or 640 in 8-dot characters
  // Event kinds and modifier bits, as host/web/web_frontend.cpp and host/keys/physical_key.h
  // number them.
  const EVENT = { keyDown: 1, keyUp: 2, focusLost: 3, readAgain: 4, view: 5, viewSize: 6,
    hidden: 7 };
  const MOD = { shift: 1, ctrl: 2, leftAlt: 4, rightAlt: 8, altGr: 16, numLock: 32, capsLock: 64 };

  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');
  const view = document.getElementById('view');
  const again = document.getElementById('again');
  const status = document.getElementById('status');
  const touchbar = document.getElementById('touchbar');
  const screenContext = screen.getContext('2d');
  const viewContext = view.getContext('2d', { alpha: false, desynchronized: true });

  const page = {
    events: [],
    wake: null,
    framePointer: 0,
    pictureWidth: 720,
    aspect: 4 / 3,  // of the view: the monitor's, or the picture's own for square pixels
    // For the benchmark: the first frame drawn, the last key, the first frame the program
    // handed over after it and when that frame was drawn, and the last frame drawn
    // (performance.now()); frames drawn and the program's waits so far.
    firstPictureAt: null,
    lastKeyAt: 0,
    keyFrameAt: null,
    keyFrameDrawnAt: null,
    drawnAt: 0,
    framesDrawn: 0,
    waits: 0,
  };

  // --- The program's side (called from the web front-end) ---

  page.nextEvent = function (codePointer, codeSize, modifiersPointer, typedPointer) {
    const event = page.events.shift();
    if (!event) return 0;
    stringToUTF8(event.code || '', codePointer, codeSize);
    HEAP32[modifiersPointer >> 2] = event.mods || 0;
    HEAP32[typedPointer >> 2] = event.typed || 0;
    return event.kind;
  };

  // A frame is ready in the program's memory: the picture (pictureWidth x 400), of which
  // [left, right) x [top, bottom) changed, and the view at its size, with the part that changed.
  const dirty = { screen: null, view: null };
  const grow = (area, left, top, right, bottom) => {
    if (left >= right || top >= bottom) return area;
    if (area === null) return { left, top, right, bottom };
    return { left: Math.min(area.left, left), top: Math.min(area.top, top),
      right: Math.max(area.right, right), bottom: Math.max(area.bottom, bottom) };
  };
  page.frameReady = function (pointer, left, top, right, bottom, viewPointer, width, height,
    viewLeft, viewTop, viewRight, viewBottom, pictureWidth, squarePixels) {
    page.framePointer = pointer;
    const aspect = squarePixels ? pictureWidth / H : 4 / 3;
    page.pictureWidth = pictureWidth;
    if (aspect !== page.aspect) {  // a picture that asks for square pixels, or no longer does
      page.aspect = aspect;
      layout();
    }
    page.viewFrame = { pointer: viewPointer, width, height };
    if (page.keyFrameAt === null) page.keyFrameAt = performance.now();
    dirty.screen = grow(dirty.screen, left, top, right, bottom);
    dirty.view = grow(dirty.view, viewLeft, viewTop, viewRight, viewBottom);
    // Drawn at once, from the program's own turn: the canvas is desynchronized, so the browser
    // shows it at its next refresh without a frame of the page's own (an animation frame
    // callback would cost one). The program hands over one frame per emulated display frame
    // at most; a display that refreshes more slowly shows the latest at each refresh.
    draw();
  };

  // A hidden page is handed no frames.
  const noteVisibility = () => push({ kind: EVENT.hidden, mods: document.hidden ? 1 : 0 });
  document.addEventListener('visibilitychange', noteVisibility);
  if (document.hidden) noteVisibility();

  // The view's size in device pixels, for the program (it scales the picture to it).
  page.viewSize = function (widthPointer, heightPointer) {
    HEAP32[widthPointer >> 2] = view.width;
    HEAP32[heightPointer >> 2] = view.height;
  };

  page.ended = function () {
    again.hidden = false;
  };
  page.viewFiles = viewFiles;  // File objects, as a drop gives them

  // Resolves after `milliseconds` (whole; 0 yields, negative: never), or at once when input
  // arrives. Browsers stretch timers set from timer callbacks to at least 4 ms after a few in
  // a row, which would slow the program's short delays; so a shorter timer is set from a
  // message task, which they do not stretch (a longer one directly, saving that task).
  const channel = new MessageChannel();
  let startTimer = null;
  channel.port1.onmessage = () => {
    const start = startTimer;
    startTimer = null;
    if (start) start();
  };
  page.wait = function (milliseconds) {
    ++page.waits;
    return new Promise((resolve) => {
      let timer = null;
      const finish = () => {
        if (timer !== null) clearTimeout(timer);
        startTimer = null;
        page.wake = null;
        resolve();
      };
      if (page.events.length > 0) return finish();
      page.wake = finish;
      if (milliseconds < 0) return;
      if (milliseconds >= 4) {
        timer = setTimeout(finish, milliseconds);
        return;
      }
      startTimer = milliseconds === 0 ? finish : () => { timer = setTimeout(finish, milliseconds); };
      channel.port2.postMessage(0);
    });
  };

  function push(event) {
    page.events.push(event);
    if (page.wake) page.wake();
  }

  // --- Drawing ---

  // ImageData over the program's memory, made again when that memory moves (it may grow).
  const images = new Map();
  function imageOver(pointer, width, height) {
    const key = pointer + ':' + width + 'x' + height;
    let image = images.get(key);
    if (!image || image.data.buffer !== HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4),
        width, height);
      images.set(key, image);
    }
    return image;
  }

  // Only the parts that changed go to the canvases.
  function draw() {
    const screenArea = dirty.screen, viewArea = dirty.view, frame = page.viewFrame;
    dirty.screen = dirty.view = null;
    if (screenArea) {
      if (screen.width !== page.pictureWidth) screen.width = page.pictureWidth;
      screenContext.putImageData(imageOver(page.framePointer, page.pictureWidth, H), 0, 0, screenArea.left,
        screenArea.top, screenArea.right - screenArea.left, screenArea.bottom - screenArea.top);
    }
    if (viewArea && frame.width === view.width && frame.height === view.height) {
      viewContext.putImageData(imageOver(frame.pointer, frame.width, frame.height), 0, 0,
        viewArea.left, viewArea.top, viewArea.right - viewArea.left, viewArea.bottom - viewArea.top);
    }
    page.drawnAt = performance.now();
    if (page.keyFrameAt !== null && page.keyFrameDrawnAt === null) page.keyFrameDrawnAt = page.drawnAt;
    if (page.firstPictureAt === null) {
      page.firstPictureAt = page.drawnAt;
      status.hidden = true;
    }
    ++page.framesDrawn;
  }

  // The view: the monitor's 4:3 shape (or the picture's own where it asks for square pixels),
  // as large as fits, on black, in device pixels. The
  // program scales the picture to it sharply, as the desktop window does: each view pixel takes
  // the colour of the picture pixel it lies in, one that straddles an edge their mix by area,
  // so an edge blends at most one pixel.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const aspect = page.aspect;
    const width = Math.max(1, Math.floor(Math.min(room.width, room.height * aspect) * ratio));
    const height = Math.max(1, Math.round(width / aspect));
    view.style.width = width / ratio + 'px';
    view.style.height = height / ratio + 'px';
    if (view.width === width && view.height === height) return;
    view.width = width;
    view.height = height;
    push({ kind: EVENT.viewSize, mods: width, typed: height });
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // --- Keys ---

  const altHeld = { left: false, right: false };

  // Keys the browser keeps: reload, tabs, zoom, developer tools, full screen and the system's.
  function keptByBrowser(e) {
    if (e.metaKey) return true;
    if (e.code === 'F5' || e.code === 'F11' || e.code === 'F12') return true;
    if (e.ctrlKey && !e.altKey) {
      const kept = ['KeyR', 'KeyL', 'KeyT', 'KeyW', 'KeyN', 'KeyQ', 'Tab', 'PageUp', 'PageDown',
        'Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
      if (kept.includes(e.code)) return true;
      if (e.shiftKey && ['KeyI', 'KeyJ', 'KeyC'].includes(e.code)) return true;
    }
    return false;
  }

  function modifiersOf(e) {
    let mods = 0;
    if (e.shiftKey) mods |= MOD.shift;
    if (e.ctrlKey) mods |= MOD.ctrl;
    if (altHeld.left || (e.altKey && !altHeld.right)) mods |= MOD.leftAlt;
    if (altHeld.right) mods |= MOD.rightAlt;
    if (e.getModifierState && e.getModifierState('AltGraph')) mods |= MOD.altGr;
    if (e.getModifierState && e.getModifierState('NumLock')) mods |= MOD.numLock;
    if (e.getModifierState && e.getModifierState('CapsLock')) mods |= MOD.capsLock;
    return mods;
  }

  // The character a key typed, if it typed exactly one.
  function typedBy(e) {
    const chars = Array.from(e.key || '');
    return chars.length === 1 ? chars[0].codePointAt(0) : 0;
  }

  function onKeyDown(e) {
    if (e.code === 'AltLeft') altHeld.left = true;
    if (e.code === 'AltRight') altHeld.right = true;
    if (keptByBrowser(e)) return;
    e.preventDefault();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.repeat) return;  // the program's keyboard repeats held keys itself
    page.lastKeyAt = performance.now();
    page.keyFrameAt = page.keyFrameDrawnAt = null;
    push({ kind: EVENT.keyDown, code: e.code, mods: modifiersOf(e), typed: typedBy(e) });
  }

  function onKeyUp(e) {
    if (e.code === 'AltLeft') altHeld.left = false;
    if (e.code === 'AltRight') altHeld.right = false;
    if (keptByBrowser(e)) return;
    e.preventDefault();  // Alt alone would open the browser's menu
    push({ kind: EVENT.keyUp, code: e.code });
  }

  function releaseAll() {
    altHeld.left = altHeld.right = false;
    push({ kind: EVENT.focusLost });
  }

  // A key pressed and let go, for the touch controls.
  function press(code, mods) {
    push({ kind: EVENT.keyDown, code: code, mods: mods || 0, typed: 0 });
    push({ kind: EVENT.keyUp, code: code });
  }

  // --- Touch: a vertical swipe scrolls like Up and Down, a tap is Enter ---

  const touch = { y: 0, start: 0, travel: 0, carry: 0, active: false };

  function onTouchStart(e) {
    if (e.target.closest('button')) return;
    touchbar.hidden = false;
    if (e.touches.length !== 1) return;
    e.preventDefault();
    touch.active = true;
    touch.y = e.touches[0].clientY;
    touch.start = performance.now();
    touch.travel = 0;
    touch.carry = 0;
  }

  function onTouchMove(e) {
    if (!touch.active || e.touches.length !== 1) return;
    e.preventDefault();
    const y = e.touches[0].clientY;
    const step = view.getBoundingClientRect().height / 25;  // one text row
    touch.travel += Math.abs(y - touch.y);
    touch.carry += y - touch.y;
    touch.y = y;
    for (; touch.carry <= -step; touch.carry += step) press('ArrowDown');
    for (; touch.carry >= step; touch.carry -= step) press('ArrowUp');
  }

  function onTouchEnd(e) {
    if (!touch.active) return;
    e.preventDefault();
    touch.active = false;
    if (touch.travel < 10 && performance.now() - touch.start < 500) press('Enter');
  }

  // --- Files to view, and the picture to keep ---

  let started = false;

  // The viewer's files go to /view/1/NAME, /view/2/NAME, ... in the order given.
  function viewFiles(files) {
    if (!started || files.length === 0) return;
    Promise.all(Array.from(files).map((file) => file.arrayBuffer())).then((contents) => {
      const remove = (path) => {
        if (!FS.analyzePath(path).exists) return;
        if (FS.isDir(FS.stat(path).mode)) {
          for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') remove(path + '/' + name);
          FS.rmdir(path);
        } else {
          FS.unlink(path);
        }
      };
      remove('/view');
      FS.mkdir('/view');
      contents.forEach((bytes, i) => {
        FS.mkdir('/view/' + (i + 1));
        FS.writeFile('/view/' + (i + 1) + '/' + files[i].name.replace(/\//g, '_'), new Uint8Array(bytes));
      });
      again.hidden = true;
      push({ kind: EVENT.view });
    });
  }

  function savePicture() {
    screen.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'korvan-' + new Date().toISOString().replace(/[-:]/g, '').slice(0, 15) + '.png';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
  }

  // --- Start ---

  function fetchData() {
    return Promise.all(DATA_FILES.map((name) =>
      fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)));
  }

  const dataReady = fetchData();
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () {
    dataReady.then((files) => {
      FS.mkdir('/data');
      // A file that could not be fetched stays missing: the program's own check says so.
      files.forEach((bytes, i) => {
        if (bytes) FS.writeFile('/data/' + DATA_FILES[i], new Uint8Array(bytes));
      });
      started = true;
      callMain([]);
    });
  };

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', releaseAll);
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  stage.addEventListener('touchstart', onTouchStart, { passive: false });
  stage.addEventListener('touchmove', onTouchMove, { passive: false });
  stage.addEventListener('touchend', onTouchEnd, { passive: false });
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  const chooser = document.getElementById('files');
  document.getElementById('open').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    viewFiles(Array.from(chooser.files));
    chooser.value = '';
  });
  document.getElementById('save').addEventListener('click', savePicture);
  // The controls show while the pointer moves, and get out of the picture's way after.
  const controls = document.querySelector('.controls');
  let idleTimer = null;
  const showControls = () => {
    controls.classList.remove('idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => controls.classList.add('idle'), 2500);
  };
  window.addEventListener('pointermove', showControls);
  window.addEventListener('pointerdown', showControls);
  showControls();
  window.addEventListener('dragover', (e) => e.preventDefault());
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    viewFiles(Array.from(e.dataTransfer.files));
  });
  for (const button of touchbar.querySelectorAll('button')) {
    button.addEventListener('click', (e) => {
      e.preventDefault();
      press(button.dataset.code, Number(button.dataset.mods || 0));
    });
  }
  again.addEventListener('click', () => {
    again.hidden = true;
    push({ kind: EVENT.readAgain });
  });
  layout();
  return page;
})();
