// The Olvane web page: shows the panel as the program pushes it over one WebSocket and sends the
// user's actions back. It asks for nothing by itself (no polling): the program sends the state
// whenever the panel changes. The PTT keys only while its button is held; the page tells the
// program when it is released, hidden or closed, and its heartbeat lets the program unkey when
// the page stops answering.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const token = new URLSearchParams(location.search).get('token') || '';

  let texts = {};
  const tr = (english) => texts[english] || english;

  let ws = null;
  let heartbeat = null;
  let heartbeatMs = 500;
  let retryMs = 1000;
  let stopped = false; // refused for good: no more tries
  let state = null;
  let pttDown = false; // the PTT button is held
  let pttNote = ''; // what became of the last keying, when it did not key
  let nextId = 1;
  let shownModes = '';
  let shownFilters = '';
  let shownBands = '';

  // --- Connection ---------------------------------------------------------------------------

  function setLink(text, bad) {
    const link = $('link');
    link.textContent = text;
    link.classList.toggle('bad', !!bad);
    link.hidden = !text;
  }

  function connect() {
    if (stopped) return;
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    const query = token ? '?token=' + encodeURIComponent(token) : '';
    ws = new WebSocket(scheme + location.host + '/ws' + query);
    ws.onopen = () => {
      retryMs = 1000;
    };
    ws.onmessage = (event) => {
      let message;
      try {
        message = JSON.parse(event.data);
      } catch (e) {
        return;
      }
      receive(message);
    };
    ws.onclose = () => {
      clearInterval(heartbeat);
      heartbeat = null;
      ws = null;
      pttDown = false;
      document.body.classList.add('offline');
      renderPtt();
      if (stopped) return;
      setLink(tr('Connection lost: connecting again...'), true);
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 8000);
    };
  }

  function send(message) {
    if (!ws || ws.readyState !== WebSocket.OPEN) return false;
    ws.send(JSON.stringify(message));
    return true;
  }

  function command(op, fields) {
    send(Object.assign({ op: op, id: nextId++ }, fields || {}));
  }

  function receive(m) {
    switch (m.t) {
      case 'hello':
        texts = m.texts || {};
        heartbeatMs = m.heartbeatMs || 500;
        translate();
        setLink('');
        document.body.classList.remove('offline');
        clearInterval(heartbeat);
        heartbeat = setInterval(() => send({ op: 'hb' }), heartbeatMs);
        break;
      case 'state':
        state = m;
        render();
        break;
      case 'result':
        if (!m.ok) note(m.error || '');
        break;
      case 'ptt':
        if (m.outcome === 'keyed') {
          pttNote = '';
        } else {
          pttDown = false;
          pttNote = m.reason || '';
        }
        renderPtt();
        break;
      case 'refused':
        stopped = !m.retry;
        setLink(m.reason, true);
        if (m.retry) setTimeout(() => { stopped = false; }, 5000);
        break;
    }
  }

  function translate() {
    for (const el of document.querySelectorAll('[data-t]')) el.textContent = tr(el.dataset.t);
    for (const el of document.querySelectorAll('[data-tp]')) el.placeholder = tr(el.dataset.tp);
  }

  function note(text) {
    $('message').textContent = text;
  }

  // --- What the panel shows -----------------------------------------------------------------

  function fillSelect(select, items, values) {
    select.textContent = '';
    items.forEach((text, i) => {
      const option = document.createElement('option');
      option.textContent = text;
      option.value = values ? values[i] : text;
      select.appendChild(option);
    });
  }

  function render() {
    const s = state;
    const display = $('display');
    display.textContent = s.display;
    display.classList.toggle('offline', s.offLine || s.poweredOff);
    document.body.classList.toggle('not-ready', !s.ready);

    $('mode-text').textContent = s.mode || '';
    $('filter-text').textContent = s.filterText || '';
    $('vfo-text').textContent = s.vfoName || '';
    $('split-text').hidden = !s.split;
    const other = s.other || {};
    $('other').textContent = other.display ? other.name + ' : ' + other.display + '  ' + (other.mode || '') : '';

    const modes = (s.modes || []).join('\n');
    if (modes !== shownModes) {
      shownModes = modes;
      fillSelect($('mode'), s.modes || []);
    }
    if (document.activeElement !== $('mode')) $('mode').value = s.mode;
    const filters = (s.filters || []).join('\n');
    if (filters !== shownFilters) {
      shownFilters = filters;
      fillSelect($('filter'), s.filters || [], (s.filters || []).map((_, i) => String(i + 1)));
    }
    if (document.activeElement !== $('filter')) $('filter').value = String(s.filter);

    for (const button of document.querySelectorAll('.vfo'))
      button.classList.toggle('lit', Number(button.dataset.vfo) === s.vfo);
    $('vfo-c').hidden = !s.vfoC;
    $('split').classList.toggle('lit', !!s.split);

    renderBands(s);
    renderMeter(s.meter || {});
    renderPtt();
  }

  function renderBands(s) {
    const bands = s.bands || [];
    const key = bands.map((b) => b.row + ':' + b.text).join('\n');
    const box = $('bands');
    if (key !== shownBands) {
      shownBands = key;
      box.textContent = '';
      for (const band of bands) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = band.text;
        button.dataset.row = band.row;
        button.addEventListener('click', () => command('band', { row: band.row }));
        box.appendChild(button);
      }
    }
    for (const button of box.children)
      button.classList.toggle('lit', Number(button.dataset.row) === s.band);
  }

  function renderMeter(meter) {
    const max = meter.max || 114;
    const fraction = Math.max(0, Math.min(1, (meter.bar || 0) / max));
    const fill = $('meter-fill');
    fill.style.width = (fraction * 100).toFixed(1) + '%';
    fill.style.backgroundSize = fraction > 0 ? (100 / fraction).toFixed(1) + '% 100%' : '';
    $('meter-text').textContent = meter.on ? meter.text || '' : '';
    $('meter').classList.toggle('off', !meter.on);
  }

  function renderPtt() {
    const tx = (state && state.ptt) || {};
    const allowed = !!tx.allowed && !!ws;
    const button = $('ptt');
    button.disabled = !allowed;
    button.classList.toggle('held', pttDown);
    button.classList.toggle('on-air', !!tx.on);
    $('tx-time').textContent = tx.time || '0:00:00';
    let text;
    if (!tx.allowed) text = tr('Transmitting from this page is switched off');
    else if (tx.on) text = tr('Transmitting');
    else if (pttDown) text = tr('Keying...');
    else text = pttNote || tr('Receiving');
    const line = $('ptt-state');
    line.textContent = text;
    line.classList.toggle('on-air', !!tx.on);
    line.classList.toggle('bad', !tx.on && !pttDown && !!pttNote);
  }

  // --- Actions ------------------------------------------------------------------------------

  function parseFrequency(text) {
    let t = text.trim().toLowerCase().replace(/\s+/g, '').replace(/hz$/, '');
    let scale = 1;
    if (t.endsWith('m')) {
      scale = 1e6;
      t = t.slice(0, -1);
    } else if (t.endsWith('k')) {
      scale = 1e3;
      t = t.slice(0, -1);
    }
    if (scale === 1) {
      // Hertz, grouped by dots as the panel shows them, or plain digits.
      if (!/^(\d{1,3}(\.\d{3})+|\d+)$/.test(t)) return null;
      const hz = parseInt(t.replace(/\./g, ''), 10);
      return hz >= 1 && hz <= 2147483647 ? hz : null;
    }
    t = t.replace(',', '.');
    if (!/^\d+(\.\d+)?$/.test(t)) return null;
    const hz = Math.round(parseFloat(t) * scale);
    return hz >= 1 && hz <= 2147483647 ? hz : null;
  }

  function step(sign) {
    const hz = Number($('step').value) * sign;
    command('step', { hz: hz });
  }

  function pressPtt() {
    if (pttDown || $('ptt').disabled) return;
    pttDown = true;
    pttNote = '';
    send({ op: 'ptt', on: true });
    renderPtt();
  }

  function releasePtt() {
    if (!pttDown) return;
    pttDown = false;
    send({ op: 'ptt', on: false });
    renderPtt();
  }

  function wire() {
    $('up').addEventListener('click', () => step(1));
    $('down').addEventListener('click', () => step(-1));
    const stepChoice = $('step');
    const savedStep = localStorage.getItem('olvane-step');
    if (savedStep && [...stepChoice.options].some((o) => o.value === savedStep)) stepChoice.value = savedStep;
    stepChoice.addEventListener('change', () => localStorage.setItem('olvane-step', stepChoice.value));
    $('display').addEventListener('wheel', (e) => {
      e.preventDefault();
      step(e.deltaY < 0 ? 1 : -1);
    }, { passive: false });

    $('freq-form').addEventListener('submit', (e) => {
      e.preventDefault();
      const hz = parseFrequency($('freq-input').value);
      if (hz === null) {
        note(tr('Typed frequency not valid'));
        return;
      }
      note('');
      command('frequency', { hz: hz });
      $('freq-input').value = '';
      $('freq-input').blur();
    });

    for (const button of document.querySelectorAll('.vfo'))
      button.addEventListener('click', () => command('vfo', { vfo: Number(button.dataset.vfo) }));
    $('atob').addEventListener('click', () => command('atob'));
    $('split').addEventListener('click', () => command('split', { on: !(state && state.split) }));
    $('mode').addEventListener('change', () => command('mode', { name: $('mode').value }));
    $('filter').addEventListener('change', () => command('filter', { code: Number($('filter').value) }));

    // PTT: pointer events cover the mouse, the pen and touch; the capture keeps the release
    // with the button when the finger slides off it.
    const ptt = $('ptt');
    ptt.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      try {
        ptt.setPointerCapture(e.pointerId);
      } catch (err) {
        // the pointer has gone already
      }
      pressPtt();
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
      ptt.addEventListener(type, releasePtt);
    ptt.addEventListener('contextmenu', (e) => e.preventDefault());
    ptt.addEventListener('keydown', (e) => {
      if ((e.key === ' ' || e.key === 'Enter') && !e.repeat) {
        e.preventDefault();
        pressPtt();
      }
    });
    ptt.addEventListener('keyup', (e) => {
      if (e.key === ' ' || e.key === 'Enter') releasePtt();
    });
    window.addEventListener('blur', releasePtt);
    window.addEventListener('pagehide', releasePtt);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) releasePtt();
    });
  }

  wire();
  document.body.classList.add('offline');
  connect();
})();
