// The page agent of the topic display: all DOM work of browse mode, in a world the page cannot reach.
// Handlers are kept in a map of the agent's own, found by one delegated listener per event type, so a later
// wiring replaces an earlier one as assigning an event property would.
(function () {
  'use strict';
  if (window.ttxAgent) return;
  var bridge = null, queue = [];
  function send(kind, data) {
    if (bridge) bridge.pageEvent(kind, data || {}); else queue.push([kind, data || {}]);
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.viewer;
    queue.forEach(function (e) { bridge.pageEvent(e[0], e[1]); });
    queue = [];
  });

  var roles = new WeakMap();
  function role(el) { var r = roles.get(el); if (!r) { r = {}; roles.set(el, r); } return r; }
  function tag(el) { return el && el.tagName ? el.tagName.toUpperCase() : ''; }
  function all(name) { return Array.prototype.slice.call(document.getElementsByTagName(name)); }
  function linkElements() { return all('A').concat(all('AREA')); }

  // The address as written; a bare "¿name" is what the engine resolved to "about:¿name".
  function hrefOf(el) {
    var r = roles.get(el);
    if (r && r.href !== undefined) return r.href;
    var h = el.getAttribute('href');
    if (h === null) return '';
    if (h.charAt(0) === '\u00BF') return 'about:' + h;
    return h;
  }
  function codeOf(text) {
    var s = text.indexOf('\u00B6['); if (s < 0) return '';
    var e = text.indexOf(']\u00B6', s + 2); if (e < 0) return '';
    return text.substring(s + 2, e);
  }
  function addressOf(el) {
    if (tag(el) === 'AREA') return hrefOf(el);
    if (tag(el) === 'BUTTON') return el.getAttribute('name') || '';
    for (var n = el; n && n.nodeType === 1; n = n.parentElement) {
      if (tag(n) === 'A') return hrefOf(n);
      if (tag(n) === 'BODY') return '';
    }
    return '';
  }

  function findTarget(name) {
    var anchors = all('A');
    for (var i = 0; i < anchors.length; ++i) if (anchors[i].getAttribute('name') === name) return anchors[i];
    return null;
  }
  // A page that has just come in a new process gets its size, zoom and scroll position a moment later, which can
  // undo the jump: it is made again then, until the reader moves or a moment has passed.
  function jump(name) {
    var t = findTarget(name);
    if (!t) return false;
    t.scrollIntoView(true);
    var moves = ['wheel', 'keydown', 'mousedown', 'touchstart'];
    var until = Date.now() + 1500;
    var stop = function () {
      window.removeEventListener('resize', again);
      window.removeEventListener('scroll', again);
      moves.forEach(function (k) { window.removeEventListener(k, stop, true); });
    };
    var again = function () {
      if (Date.now() > until) return stop();
      var top = t.getBoundingClientRect().top;
      if (top < -1 || top > 1) t.scrollIntoView(true);
    };
    window.addEventListener('resize', again);
    window.addEventListener('scroll', again);
    moves.forEach(function (k) { window.addEventListener(k, stop, true); });
    requestAnimationFrame(function () { requestAnimationFrame(again); });
    setTimeout(stop, 1600);
    return true;
  }

  // Removes an element's tags, keeping what it holds in place.
  function removeTags(el) {
    var parent = el.parentNode; if (!parent) return;
    while (el.firstChild) parent.insertBefore(el.firstChild, el);
    parent.removeChild(el);
  }
  // A table inside a paragraph: what follows the table becomes a paragraph of its own with the same
  // attributes, the old paragraph's tags go.
  function correctParaTags() {
    var tables = all('TABLE');
    for (var i = 0; i < tables.length; ++i) {
      var table = tables[i], para = table.parentElement;
      if (tag(para) !== 'P') continue;
      var n = document.createElement('P');
      for (var a = 0; a < para.attributes.length; ++a) {
        var at = para.attributes[a];
        if (at.name !== 'id' && at.name !== 'name') n.setAttribute(at.name, at.value);
      }
      while (table.nextSibling) n.appendChild(table.nextSibling);
      para.appendChild(n);
      removeTags(para);
    }
  }

  function linkClick(ev, el) {
    var h = addressOf(el);
    if (!h) return;
    ev.preventDefault();
    if (h.indexOf('about:\u00BF') === 0) { jump(h.substring(7)); ev.stopPropagation(); return; }
    var code = codeOf(h);
    if (!code) return;
    send('link', { code: code, x: ev.screenX, y: ev.screenY });
    if (code.charAt(0) === 'E') ev.stopPropagation();
  }
  // The source element and mouse position of the last pop-up request; a pop-up built later takes them.
  var popupRequest = null;
  function popupEvent(ev, el) {
    var code = codeOf(addressOf(el));
    if (!code) return;
    var kind = code.charAt(0);
    if (kind === 'P' || kind === 'T') {
      popupRequest = { el: el, x: ev.clientX, y: ev.clientY };
      send('popup', { code: code });
      ev.stopPropagation();
    }
    ev.preventDefault();
  }
  function buttonClick(ev, el) {
    popupRequest = { el: el, x: ev.clientX, y: ev.clientY };
    send('button', { id: el.id, x: ev.screenX, y: ev.screenY });
    // A button may show a pop-up: the page's click must not hide it again.
    ev.stopPropagation();
    ev.preventDefault();
  }
  function hidePopups() { send('hidePopups'); }
  var actions = { link: linkClick, popup: popupEvent, button: buttonClick, hide: hidePopups };

  function dispatch(type) {
    return function (ev) {
      for (var n = ev.target; n && n.nodeType === 1; n = n.parentElement) {
        var r = roles.get(n);
        if (r && r[type]) {
          actions[r[type]](ev, n);
          if (ev.cancelBubble) return;
        }
        if (tag(n) === 'BODY') break;
      }
    };
  }
  ['click', 'mouseover', 'mouseout'].forEach(function (type) { document.addEventListener(type, dispatch(type), false); });
  // Escape closes a pop-up that is open or on its way (a delayed one is still a timer of the window's).
  document.addEventListener('keydown', function (ev) {
    if (ev.key !== 'Escape') return;
    var shown = document.getElementById('DivPopup');
    if (shown && shown.style.display !== 'none') ev.preventDefault();
    hidePopups();
  }, true);
  document.addEventListener('contextmenu', function (ev) {
    if (tag(ev.target) !== 'OBJECT') send('contextmenu', { x: ev.screenX, y: ev.screenY });
    ev.preventDefault();
  }, false);

  function wireLinks() {
    linkElements().forEach(function (a) {
      var h = hrefOf(a), r = role(a);
      if (h.indexOf('\u00B6') >= 0) {
        if (h.indexOf('[T#') >= 0) { r.mouseover = 'link'; r.mouseout = 'hide'; } else r.click = 'link';
      } else if (h.indexOf('about:\u00BF') === 0) {
        r.click = 'link';
      } else if (/^(https?|mailto):/i.test(h)) {
        r.href = '\u00B6[E' + h + ']\u00B6';
        a.removeAttribute('target');
        r.click = 'link';
      }
    });
    all('BUTTON').forEach(function (b) { if (b.id.substring(0, 3) === 'Btn') role(b).click = 'button'; });
  }
  function wirePopups() {
    if (document.body) role(document.body).click = 'hide';
    linkElements().forEach(function (a) {
      var code = codeOf(hrefOf(a));
      if (code.charAt(1) !== '#') return;
      if (code.charAt(0) === 'P') role(a).click = 'popup';
      else if (code.charAt(0) === 'T') role(a).mouseover = 'popup';
    });
    all('BUTTON').forEach(function (b) { if ((b.getAttribute('name') || '').charAt(2) === 'P') role(b).click = 'popup'; });
  }

  function layoutRegions() {
    var main = document.getElementById('main'), body = document.body;
    if (!main || !body) return;
    var banner = document.getElementById('banner'), footer = document.getElementById('footer');
    main.style.width = body.clientWidth + 'px';
    var h = body.clientHeight, y = 0;
    if (banner) { banner.style.top = '0px'; h -= banner.offsetHeight; y = banner.offsetHeight; }
    if (footer) h -= footer.offsetHeight;
    main.style.top = y + 'px';
    if (h > 0) { main.style.height = h + 'px'; y += h; }
    if (footer) footer.style.top = y + 'px';
  }
  window.addEventListener('resize', layoutRegions);

  function insertPaperclip(title) {
    if (document.getElementById('paperclipA')) return;
    var box = document.getElementById('banner') || document.getElementById('main') || document.body;
    var p = box.getElementsByTagName('P')[0];
    if (p) box = p;
    var a = document.createElement('A');
    a.setAttribute('href', '#'); a.id = 'paperclipA'; a.title = title; a.style.marginRight = '8px';
    var img = document.createElement('IMG');
    img.id = 'paperclipImg'; img.src = 'image:NotePin.png'; img.border = 0; img.width = 16; img.height = 16;
    a.appendChild(img);
    box.insertBefore(a, box.firstChild);
    role(a).click = 'paperclip';
  }
  actions.paperclip = function (ev) { send('paperclip'); ev.preventDefault(); };
  function removePaperclip() {
    ['paperclipA', 'paperclipImg'].forEach(function (id) { var e = document.getElementById(id); if (e) removeTags(e); });
  }

  function sections(collapse) {
    all('DIV').forEach(function (d) {
      var k = (d.id || '').substring(0, 4);
      if (k === 'divC') d.style.display = collapse ? '' : 'none';
      else if (k === 'divE' || k === 'divT') d.style.display = collapse ? 'none' : '';
    });
  }

  // Search-term marking: each hit in a span of its own, undone by unmark.
  function isLetter(c) { return !!c && /\p{L}/u.test(c); }
  function unmark() {
    Array.prototype.slice.call(document.querySelectorAll('span.ttx-mark')).forEach(function (s) {
      var parent = s.parentNode; removeTags(s); parent.normalize();
    });
  }
  function mark(key, whole) {
    unmark();
    if (!key || !document.body) return 0;
    key = key.toLowerCase();
    // The text of style sheets, scripts and edit boxes is no page text: a mark in it would break what it is.
    var raw = { SCRIPT: 1, STYLE: 1, TEXTAREA: 1, NOSCRIPT: 1 };
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode: function (n) { return raw[tag(n.parentNode)] ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT; }
    });
    var nodes = [], count = 0;
    while (walker.nextNode()) nodes.push(walker.currentNode);
    nodes.forEach(function (node) {
      var text = node.data, lower = text.toLowerCase(), from = 0, pos;
      var hits = [];
      while ((pos = lower.indexOf(key, from)) >= 0) {
        from = pos + key.length;
        if (whole && (isLetter(text.charAt(pos - 1)) || isLetter(text.charAt(pos + key.length)))) continue;
        hits.push(pos);
      }
      for (var i = hits.length - 1; i >= 0; --i) {
        var rest = node.splitText(hits[i]);
        rest.splitText(key.length);
        var span = document.createElement('SPAN');
        span.className = 'ttx-mark';
        span.style.backgroundColor = 'yellow';
        rest.parentNode.replaceChild(span, rest);
        span.appendChild(rest);
        ++count;
      }
    });
    return count;
  }

  window.ttxAgent = {
    wire: function () {
      correctParaTags();
      wireLinks();
      wirePopups();
      layoutRegions();
      return { hasMain: !!document.getElementById('main'), title: document.title };
    },
    wirePopups: wirePopups,
    jump: jump,
    layoutRegions: layoutRegions,
    insertPaperclip: insertPaperclip,
    removePaperclip: removePaperclip,
    collapse: function () { sections(true); },
    expand: function () { sections(false); },
    mark: mark,
    unmark: unmark,
    html: function () { return document.documentElement ? document.documentElement.outerHTML : ''; },
    // Shared with the edit layer, which is loaded into this world in edit mode only.
    send: send,
    findTarget: findTarget,
    removeTags: removeTags,
    correctParaTags: correctParaTags,
    // For the agent's further parts (pop-ups, copying).
    internals: {
      send: send, role: role, tag: tag, all: all, codeOf: codeOf, removeTags: removeTags, wirePopups: wirePopups,
      takePopupRequest: function () { var r = popupRequest; popupRequest = null; return r; }
    }
  };
})();
