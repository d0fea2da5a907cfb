// The edit layer of the topic display, loaded into the agent's world in edit mode only.
// Markup pointers are collapsed live ranges, so they follow DOM changes; element and pointer handles go to
// C++ as numbers. Marks (guides, frames, flags, hits, owner-drawn images) are painted by one overlay outside
// BODY, and edit-mode rules live in an adopted style sheet: nothing of either reaches body.innerHTML.
(function () {
  'use strict';
  if (window.ttxEdit || !window.ttxAgent || !window.ttxEditRules) return;
  var agent = window.ttxAgent, send = agent.send;
  var opts = { showParaBr: true, showTargets: true, showZeroBorders: true, autoTargets: false,
               autoZeroBorders: false, handlers: {} };
  var stats = { paraBrUpdates: 0, paints: 0 };

  function tag(el) { return el && el.nodeType === 1 ? el.tagName.toUpperCase() : ''; }
  function all(name, root) { return Array.prototype.slice.call((root || document).getElementsByTagName(name)); }
  function body() { return document.body; }
  function indexOf(node) { var i = 0; while ((node = node.previousSibling)) ++i; return i; }
  function inBody(node) { return !!node && !!body() && (node === body() || body().contains(node)); }

  // ---- handles -------------------------------------------------------------------------------------
  var elIds = new WeakMap(), elById = new Map(), nextEl = 1;
  function ref(el) {
    if (!el || el.nodeType !== 1) return null;
    var id = elIds.get(el);
    if (!id) { id = nextEl++; elIds.set(el, id); elById.set(id, el); }
    return { id: id, tag: tag(el), cls: typeof el.className === 'string' ? el.className : '',
             name: el.getAttribute('name') || '', elementId: el.id || '' };
  }
  function el(id) { return id ? elById.get(id) || null : null; }
  var ptrById = new Map(), nextPtr = 1;
  function keep(range) { var id = nextPtr++; ptrById.set(id, follow(range)); return id; }
  function ptr(id) { return ptrById.get(id) || null; }
  function release(id) { var p = ptrById.get(id); if (p) { ptrById.delete(id); unfollow(p); } }

  // ---- pointers ------------------------------------------------------------------------------------
  // A pointer is a plain position, not a live range: the engine updates every live range on each change of
  // the document until the collector takes it, and a walk or a key makes many. A pointer handed to C++ or
  // held across changes follows them through a live range of its own while it is followed.
  function Pos(node, offset) { this.n = node; this.o = offset; this.live = null; this.follows = 0; }
  Object.defineProperties(Pos.prototype, {
    startContainer: { get: function () { return this.live ? this.live.startContainer : this.n; } },
    startOffset: { get: function () { return this.live ? this.live.startOffset : this.o; } }
  });
  Pos.prototype.setStart = function (node, offset) { if (this.live) this.live.setStart(node, offset); else { this.n = node; this.o = offset; } };
  Pos.prototype.collapse = function () { if (this.live) this.live.collapse(true); };
  function follow(p) {
    if (!(p instanceof Pos)) return p;
    if (!p.live) { p.live = document.createRange(); p.live.setStart(p.n, p.o); }
    ++p.follows;
    return p;
  }
  function unfollow(p) {
    if (!(p instanceof Pos) || !p.live || --p.follows > 0) return;
    p.n = p.live.startContainer; p.o = p.live.startOffset; p.live = null; p.follows = 0;
  }
  function mk(node, offset) { return new Pos(node, offset); }
  function moveTo(r, node, offset) { r.setStart(node, offset); r.collapse(true); }
  // Adjacencies: before begin, after begin, before end, after end.
  function adjPoint(e, adj) {
    switch (adj) {
      case 'bb': return [e.parentNode, indexOf(e)];
      case 'ab': return [e, 0];
      case 'be': return [e, e.childNodes.length];
      default: return [e.parentNode, indexOf(e) + 1];
    }
  }
  function at(e, adj) { var p = adjPoint(e, adj); return mk(p[0], p[1]); }
  function moveAdj(r, e, adj) { var p = adjPoint(e, adj); moveTo(r, p[0], p[1]); }
  function copy(r) { return mk(r.startContainer, r.startOffset); }
  // A position at a text node's edge is the same as the position beside the node.
  function norm(r) {
    var c = r.startContainer, o = r.startOffset;
    if (c.nodeType === 3 || c.nodeType === 8) {
      if (o === 0) return [c.parentNode, indexOf(c)];
      if (o >= c.length) return [c.parentNode, indexOf(c) + 1];
    }
    return [c, o];
  }
  // -1, 0 or 1 as A is left of, at or right of B.
  function cmp(a, b) {
    var pa = norm(a), pb = norm(b);
    return comparePoints(pa[0], pa[1], pb[0], pb[1]);
  }
  // Boundary points compared as the DOM orders them, without a temporary range: every live range costs
  // the engine work on each later change of the document.
  function comparePoints(na, oa, nb, ob) {
    if (na === nb) return oa === ob ? 0 : oa < ob ? -1 : 1;
    var pos = na.compareDocumentPosition(nb);
    if (pos & Node.DOCUMENT_POSITION_PRECEDING) return -comparePoints(nb, ob, na, oa);
    if (pos & Node.DOCUMENT_POSITION_CONTAINED_BY) {
      var child = nb;
      while (child.parentNode !== na) child = child.parentNode;
      if (indexOf(child) < oa) return 1;
    }
    return -1;
  }
  function PtrEqual(a, b) { return cmp(a, b) === 0; }
  function PtrLeftOf(a, b) { return cmp(a, b) < 0; }
  function PtrLeftOfOrEqual(a, b) { return cmp(a, b) <= 0; }
  function PtrRightOf(a, b) { return cmp(a, b) > 0; }
  function PtrRightOfOrEqual(a, b) { return cmp(a, b) >= 0; }
  function PtrBetween(p, s, e) { return cmp(p, s) >= 0 && cmp(p, e) <= 0; }
  function scope(r) { var c = r.startContainer; return c.nodeType === 1 ? c : c.parentElement; }

  var NoScope = /^(BR|IMG|HR|INPUT|AREA|WBR|EMBED|SOURCE|TRACK|COL|META|LINK|BASE|PARAM|OBJECT)$/;
  // One step; the context is 'enter', 'exit', 'text', 'noscope' or 'none' (the ends of BODY).
  function step(r, dir) {
    for (;;) {
      var p = norm(r), c = p[0], o = p[1];
      if (c.nodeType === 3) {
        moveTo(r, c.parentNode, indexOf(c) + (dir > 0 ? 1 : 0));
        return { ctx: 'text', el: null };
      }
      var n = dir > 0 ? c.childNodes[o] : c.childNodes[o - 1];
      if (n) {
        if (n.nodeType === 1) {
          if (NoScope.test(tag(n))) { moveTo(r, c, dir > 0 ? o + 1 : o - 1); return { ctx: 'noscope', el: n }; }
          moveTo(r, n, dir > 0 ? 0 : n.childNodes.length);
          return { ctx: 'enter', el: n };
        }
        moveTo(r, c, dir > 0 ? o + 1 : o - 1);
        if (n.nodeType === 3 && n.length) return { ctx: 'text', el: null };
        continue;
      }
      if (c === body() || !inBody(c)) return { ctx: 'none', el: null };
      moveTo(r, c.parentNode, indexOf(c) + (dir > 0 ? 1 : 0));
      return { ctx: 'exit', el: c };
    }
  }

  // ---- selection -----------------------------------------------------------------------------------
  var controlEl = null; // the element selected as a whole ("Control")
  function textRange() {
    var s = window.getSelection();
    if (s && s.rangeCount && inBody(s.getRangeAt(0).startContainer)) return s.getRangeAt(0);
    return null;
  }
  function selType() {
    if (controlEl && inBody(controlEl)) return 'Control';
    var r = textRange();
    return r && !r.collapsed ? 'Text' : 'None';
  }
  function setSelection(start, end) {
    var s = window.getSelection(), r = document.createRange();
    r.setStart(start.startContainer, start.startOffset);
    if (end) r.setEnd(end.startContainer, end.startOffset); else r.collapse(true);
    controlEl = null;
    s.removeAllRanges(); s.addRange(r);
  }
  function SelectElement(e) {
    if (!e) return;
    var s = window.getSelection(), r = document.createRange();
    r.selectNode(e);
    s.removeAllRanges(); s.addRange(r);
    controlEl = e;
  }
  document.addEventListener('selectionchange', function () {
    if (!controlEl) return;
    var r = textRange();
    if (!r || r.startContainer !== controlEl.parentNode || r.startOffset !== indexOf(controlEl) ||
        r.endContainer !== controlEl.parentNode || r.endOffset !== indexOf(controlEl) + 1) controlEl = null;
  });
  function GetSelection() {
    var t = selType();
    if (t === 'Control') return [at(controlEl, 'bb'), at(controlEl, 'ae')];
    var r = textRange();
    if (!r) return [mk(body(), 0), mk(body(), 0)];
    return [mk(r.startContainer, r.startOffset), mk(r.endContainer, r.endOffset)];
  }
  function caretPointer() { return GetSelection()[0]; }
  function GetCurrentElement() {
    if (selType() === 'Control') return controlEl;
    var r = textRange();
    if (!r) return body();
    var n = r.commonAncestorContainer;
    return n.nodeType === 1 ? n : n.parentElement;
  }
  function selectionHtml(r) {
    var box = document.createElement('DIV');
    box.appendChild(r.cloneContents());
    return box.innerHTML;
  }
  function MoveCaret(p) { setSelection(p); }
  function MoveCaretToPtr(p, visible) {
    setSelection(p);
    if (visible) { var e = scope(p); if (e && e.scrollIntoView) e.scrollIntoView(false); }
  }

  // ---- element queries -----------------------------------------------------------------------------
  function GetElementType(name, e) {
    for (e = e || GetCurrentElement(); e && e.nodeType === 1; e = e.parentElement) if (tag(e) === name) return e;
    return null;
  }
  function GetParaElement(findPre, e) {
    return GetElementType('P', e) || (findPre ? GetElementType('PRE', e) : null);
  }
  function GetElement(tagName, className, e) {
    e = GetElementType(tagName, e);
    while (e && (typeof e.className === 'string' ? e.className : '').substring(0, className.length) !== className)
      e = e.parentElement;
    return e;
  }
  function LinkFileName(href) {
    if (href.substring(0, 7).toLowerCase() === 'http://') return href;
    var i = Math.max(href.lastIndexOf('/'), href.lastIndexOf('\\'));
    return href.substring(i + 1);
  }
  function GetHrefElement(e) {
    e = GetElementType('A', e);
    if (!e || !e.getAttribute('href')) return null;
    if (LinkFileName(e.getAttribute('href')) === '#' || selType() === 'Control') return e;
    var s = GetSelection();
    if (PtrLeftOf(s[0], at(e, 'bb')) || PtrRightOf(s[1], at(e, 'ae'))) return null;
    return e;
  }
  function FindParentElement(e, tagName) { return e ? GetElementType(tagName, e.parentElement) : null; }
  function GetTableAbove(table) {
    var r = at(table, 'bb'), s = step(r, -1);
    return s.ctx === 'enter' && tag(s.el) === 'TABLE' ? s.el : null;
  }
  function editableOf(e) {
    var a = e.getAttribute('contenteditable');
    if (a !== null) return a.toLowerCase() === 'false' ? 'false' : 'true';
    if (protectedKind(e)) return 'false';
    if (isSection(e) || (tag(e) === 'IMG' && editing)) return 'true';
    return 'inherit';
  }
  function InSectionFrame(e) {
    e = e || GetCurrentElement();
    if (tag(e) === 'DIV') return true;
    var d = GetElementType('DIV', e.parentElement);
    return !!d && editableOf(d) !== 'inherit';
  }
  function GetSelectedElements(tagName) {
    var s = GetSelection(), list = [];
    if (selType() === 'Control' || PtrEqual(s[0], s[1])) return list;
    all(tagName).forEach(function (e) {
      if (!PtrLeftOf(at(e, 'be'), s[0]) && !PtrRightOf(at(e, 'ab'), s[1])) list.push(e);
    });
    return list;
  }
  function GetSelOuterHTML() {
    var r = textRange();
    if (!r || selType() === 'Control') return '';
    var text = selectionHtml(r);
    if (!text || text.indexOf('<') >= 0 || text.indexOf('>') >= 0) return text;
    var n = r.commonAncestorContainer;
    for (var e = n.nodeType === 1 ? n : n.parentElement; tag(e) === 'FONT'; e = e.parentElement) {
      var outer = e.outerHTML;
      text = outer.substring(0, outer.indexOf('>')) + '>' + text + '</FONT>';
    }
    return text;
  }
  function RangeHasHtmlText(strings) {
    var r = textRange();
    if (!r || selType() === 'Control') return false;
    var h = selectionHtml(r).toUpperCase();
    return strings.some(function (s) { return h.indexOf(s) >= 0; });
  }
  function GetAllTags(e) {
    var tags = [];
    for (e = e || document.activeElement; e && e.nodeType === 1; e = e.parentElement) tags.push(tag(e));
    return tags;
  }
  function GetDivTag() { var d = all('DIV'); return d.length === 1 ? d[0] : null; }
  function GetParents(e) { return [scope(at(e, 'bb')), scope(at(e, 'ae'))]; }
  function ElementIsBetween(e, s, t) { return PtrRightOfOrEqual(at(e, 'bb'), s) && PtrLeftOfOrEqual(at(e, 'ae'), t); }
  function sheets() { return Array.prototype.slice.call(document.styleSheets); }
  function rulesOf(sheet) { try { return sheet.cssRules; } catch (e) { return []; } }
  function FindRule(name) {
    var lower = name.toLowerCase();
    var list = sheets();
    for (var i = 0; i < list.length; ++i) {
      var rules = rulesOf(list[i]);
      for (var j = 0; j < rules.length; ++j)
        if (rules[j].selectorText !== undefined && rules[j].selectorText.toLowerCase() === lower)
          return { sheet: list[i], index: j, rule: rules[j] };
    }
    return null;
  }
  function GetRuleStyle(name, newStyle) {
    var found = FindRule(name);
    if (found) return found.rule;
    var list = sheets().filter(function (s) { return s.ownerNode && inDocument(s.ownerNode); });
    var sheet = list.length ? list[list.length - 1] : null;
    if (!sheet) {
      var style = document.createElement('STYLE');
      (document.head || document.documentElement).appendChild(style);
      sheet = style.sheet;
    }
    var index = sheet.insertRule(name + ' {' + (newStyle || '') + '}', rulesOf(sheet).length);
    return sheet.cssRules[index];
  }
  function inDocument(n) { return document.documentElement.contains(n); }
  function GetClassStyle(e) { var f = FindRule(tag(e) + '.' + e.className); return f ? f.rule.style : null; }

  // The model's forms of the engine's values: colours "#rrggbb", lengths as written.
  function hex2(n) { var h = Number(n).toString(16); return h.length < 2 ? '0' + h : h; }
  function modelColor(v) {
    var m = /^rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*([\d.]+))?\)$/.exec(v || '');
    if (!m) return v || '';
    if (m[4] !== undefined && Number(m[4]) === 0) return 'transparent';
    return '#' + hex2(m[1]) + hex2(m[2]) + hex2(m[3]);
  }
  var FontProps = ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'fontVariant', 'color', 'backgroundColor',
                   'textDecoration', 'textTransform', 'verticalAlign', 'letterSpacing'];
  function styleMap(style) {
    var m = {};
    if (!style) return m;
    for (var i = 0; i < style.length; ++i) {
      var css = style[i], name = css.replace(/-([a-z])/g, function (x, c) { return c.toUpperCase(); });
      var v = style.getPropertyValue(css);
      if (/color$/i.test(name)) v = modelColor(v);
      if (name === 'textDecorationLine') name = 'textDecoration';
      if (name === 'fontVariantCaps') name = 'fontVariant';
      if (name === 'fontFamily') v = v.replace(/"/g, '');
      m[name] = v;
    }
    return m;
  }
  // Style texts for the record operations, which C++ finishes: the chain from BODY down to the element,
  // each with its class rule's style and its inline style.
  function styleChain(e) {
    var chain = [];
    for (; e && e.nodeType === 1; e = e.parentElement) {
      chain.unshift({ tag: tag(e), cls: e.className || '', classStyle: e.className ? styleMap(GetClassStyle(e)) : {},
                      style: styleMap(e.style), start: e.getAttribute('start') || '',
                      bgColor: modelColor(e.style.backgroundColor), color: modelColor(e.style.color),
                      currentBg: modelColor(getComputedStyle(e).backgroundColor) });
      if (e === body()) break;
    }
    return chain;
  }
  // GetAllFontStyles: how the selection's styles combine ('none' control, 'read' one style, 'merge' a list).
  function allFontStyleTexts() {
    var t = selType();
    if (t === 'Control') return { mode: 'unspecified' };
    var r = textRange();
    if (!r || r.collapsed) {
      var e = GetCurrentElement();
      return { mode: 'read', styles: [styleMap(e.style)] };
    }
    // The scope at the start is read; every element that starts inside the selection is merged, and the
    // scope at the end once more. Merging a style twice changes nothing, so each distinct style goes once.
    var styles = [styleMap(scope(mk(r.startContainer, r.startOffset)).style)], seen = {};
    function merge(e) {
      var m = styleMap(e.style), key = JSON.stringify(m);
      if (!seen[key]) { seen[key] = true; styles.push(m); }
    }
    var root = r.commonAncestorContainer.nodeType === 1 ? r.commonAncestorContainer : r.commonAncestorContainer.parentNode;
    var w = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT);
    for (var n = w.nextNode(); n; n = w.nextNode()) {
      var c = r.comparePoint(n, 0);
      if (c > 0) break;
      if (c === 0 && !(n === r.startContainer && r.startOffset === 0)) merge(n);
    }
    merge(scope(mk(r.endContainer, r.endOffset)));
    return { mode: 'merge', styles: styles };
  }
  function GetCurrentSpanClass() {
    if (selType() === 'Control') return '*';
    var r = textRange();
    if (!r) return '*';
    var s = mk(r.startContainer, r.startOffset), e = mk(r.endContainer, r.endOffset);
    var a = GetElementType('SPAN', scope(s)), result = a ? a.className : '';
    if (PtrEqual(s, e)) return result;
    var b = GetElementType('SPAN', scope(e));
    if (a === b) return a ? a.className : result;
    if (a && b && a.className !== b.className) return '*';
    while (PtrLeftOf(s, e)) {
      stepChar(s);
      var sp = GetElementType('SPAN', scope(s));
      if (sp === a) continue;
      if ((sp ? sp.className : '') === result) continue;
      return '*';
    }
    return result;
  }
  function stepChar(r) {
    var c = r.startContainer;
    if (c.nodeType === 3 && r.startOffset < c.length) { moveTo(r, c, r.startOffset + 1); return; }
    var s = step(r, 1);
    if (s.ctx === 'text') { var p = norm(r); var t = p[0].childNodes[p[1] - 1]; if (t && t.nodeType === 3) moveTo(r, t, 1); }
  }

  // ---- walks and paragraph guarantees --------------------------------------------------------------
  function NextElementStart(s, e, tagName) {
    while (!PtrRightOf(s, e)) {
      var st = step(s, 1);
      if (st.ctx === 'none') return null;
      if (st.ctx === 'enter') {
        moveAdj(s, st.el, 'ab');
        if (!tagName || tag(st.el) === tagName) return st.el;
      } else if (st.ctx === 'exit') moveAdj(s, st.el, 'ae');
    }
    return null;
  }
  function PrevElementStart(s, e, tagName) {
    while (PtrRightOf(s, e)) {
      var st = step(s, -1);
      if (st.ctx === 'none') return null;
      if (st.ctx === 'enter') {
        moveAdj(s, st.el, 'be');
        if (!tagName || tag(st.el) === tagName) return st.el;
      } else if (st.ctx === 'exit') moveAdj(s, st.el, 'bb');
    }
    return null;
  }
  function NextElementOfType(s, e, name) {
    for (;;) {
      var found = NextElementStart(s, e);
      if (!found) return null;
      var t = GetElementType(name, found);
      if (t) return t;
    }
  }
  function FindElementInRange(s, e, tagName) { return NextElementStart(copy(s), e, tagName || ''); }
  function GetParagraphChildren(e) {
    e = e || body();
    return Array.prototype.filter.call(e.children, function (k) { return tag(k) === 'P' || tag(k) === 'PRE'; });
  }
  function newPara(spaced) {
    var p = document.createElement('P');
    if (spaced) p.appendChild(document.createTextNode(' '));
    return p;
  }
  function insertAt(r, node) { var p = norm(r); p[0].insertBefore(node, p[0].childNodes[p[1]] || null); }
  function CaretIntoParagraph(e) {
    var p = GetParaElement(true, e || GetCurrentElement());
    if (!p) return false;
    var c = caretPointer();
    if (!PtrBetween(c, at(p, 'ab'), at(p, 'be'))) MoveCaret(at(p, 'be'));
    return true;
  }
  // Result [ok, newPara]; Ptr is moved where the paragraph text goes.
  function EnsureParagraphAt(p, e) {
    var E = scope(p) || GetCurrentElement() || body(), newP = false;
    e = e || E;
    if (GetParaElement(true, e)) return [true, false];
    var t = tag(E), st, para;
    if (t === 'BODY') {
      st = step(p, -1);
      if (st.ctx === 'none') return [true, false];
      if ((st.ctx === 'enter' || st.ctx === 'noscope') && (tag(st.el) === 'TABLE' || tag(st.el) === 'HR')) {
        if (st.ctx === 'enter') moveAdj(p, st.el, 'ae'); else step(p, 1);
        para = newPara(true); insertAt(p, para); moveAdj(p, para, 'ab');
        return [true, true];
      }
      return [true, false];
    }
    if (t === 'TD') {
      var probe = copy(p);
      st = step(probe, -1);
      if (st.ctx !== 'none' && st.ctx !== 'exit' && st.el) return [true, false];
      if (st.ctx !== 'exit' && st.ctx !== 'none') return [true, false];
      para = newPara(true); insertAt(p, para); moveAdj(p, para, 'be');
      return [true, true];
    }
    if (t === 'LI') { para = newPara(true); insertAt(p, para); moveAdj(p, para, 'be'); return [true, true]; }
    if (t === 'DIV') {
      if (editableOf(E) !== 'inherit') return [false, newP];
      var pr = copy(p); st = step(pr, -1);
      if (st.el && tag(st.el) === 'P') return [true, false];
      para = newPara(true); insertAt(p, para); moveAdj(p, para, 'be');
      return [true, true];
    }
    for (;;) {
      st = step(p, -1);
      if (st.ctx === 'none') return [false, false];
      if (st.el && tag(st.el) === 'P') return [true, false];
      if (st.el && tag(st.el) === 'BODY') return [false, false];
    }
  }
  // Passes what takes no caret whole, starting with the element of step St; gives the step behind it.
  function SkipNonEditableStep(st, p, dir) {
    while (st.el && editableOf(st.el) === 'false') {
      moveAdj(p, st.el, dir < 0 ? 'bb' : 'ae');
      st = step(p, dir);
    }
    return st;
  }
  function SkipNonEditable(e, p, dir) { return SkipNonEditableStep({ el: e }, p, dir).el; }
  function EnsureTrailingParagraph() {
    var last = body().lastElementChild;
    if (!last || (tag(last) !== 'P' && tag(last) !== 'PRE')) body().appendChild(newPara(false));
  }
  function CloneElement(src) { var c = src.cloneNode(false); return c; }
  function CreateClonedElement(src) {
    var c = document.createElement(src.tagName);
    for (var i = 0; i < src.attributes.length; ++i) c.setAttribute(src.attributes[i].name, src.attributes[i].value);
    return c;
  }
  function wrap(s, e, wrapper) {
    var r = document.createRange();
    var ps = norm(s), pe = norm(e);
    r.setStart(ps[0], ps[1]); r.setEnd(pe[0], pe[1]);
    wrapper.appendChild(r.extractContents());
    r.insertNode(wrapper);
    return wrapper;
  }
  function InsertClassSpan(className, s, e) {
    var span = document.createElement('SPAN'); span.className = className;
    return wrap(s, e, span);
  }
  function AppendElement(parent, e) { parent.insertBefore(e, parent.firstChild); return e; }
  function DeleteElement(e, delInner) { if (delInner) e.innerHTML = ''; agent.removeTags(e); }
  function ApplyListTemplate(e, templ) {
    var li = GetElementType('LI', e);
    if (templ) {
      if (li) {
        var ol = GetElementType('OL', li);
        if (ol) { ol.className = templ.cssName; ol.setAttribute('start', String(templ.start)); }
        return;
      }
      var newLi = document.createElement('LI');
      e.parentNode.insertBefore(newLi, e); newLi.appendChild(e);
      var newOl = document.createElement('OL');
      if (templ.cssName) newOl.className = templ.cssName;
      newOl.setAttribute('start', String(templ.start));
      newLi.parentNode.insertBefore(newOl, newLi); newOl.appendChild(newLi);
      return;
    }
    if (!li) return;
    var list = li.parentElement;
    var before = CloneElement(list), after = CloneElement(list);
    while (list.firstChild && list.firstChild !== li) before.appendChild(list.firstChild);
    while (li.nextSibling) after.appendChild(li.nextSibling);
    if (before.childNodes.length) list.parentNode.insertBefore(before, list);
    if (after.childNodes.length) list.parentNode.insertBefore(after, list.nextSibling);
    agent.removeTags(li); agent.removeTags(list);
  }

  // ---- caret moves ---------------------------------------------------------------------------------
  function MoveCaretToElement(e, adj, visible) {
    if (!adj) {
      if (tag(e) !== 'P') { var p = e.getElementsByTagName('P')[0]; if (p) e = p; }
      adj = 'ab';
    }
    var r = at(e, adj);
    MoveCaretToPtr(r, visible);
    MoveCaret(r);
  }
  // Result [moved, scoped element, new paragraph].
  function MoveToPrevParaEnd() {
    var p = caretPointer(), scoped = scope(p);
    if (scoped === body()) {
      var probe = copy(p), st = step(probe, 1);
      if (st.ctx === 'enter' && (tag(st.el) === 'P' || tag(st.el) === 'PRE')) {
        MoveCaret(at(st.el, 'ab'));
        return [true, st.el, false];
      }
    }
    var ensured = EnsureParagraphAt(p, null);
    if (ensured[0]) MoveCaret(p);
    return [ensured[0], scope(p), ensured[1]];
  }
  function MoveToSectionText(e) {
    var moved = false, sec = e;
    while (sec && sec.nodeType === 1 && editableOf(sec) !== 'true') { sec = sec.parentElement; moved = true; }
    if (!sec || sec.nodeType !== 1) return;
    var divs = all('DIV', sec);
    for (var i = 0; i < divs.length; ++i) {
      var kids = GetParagraphChildren(divs[i]);
      if (editableOf(divs[i]) === 'inherit' && kids.length) {
        if (moved) MoveCaretToElement(kids[0], 'ab', false); else MoveCaretToElement(kids[kids.length - 1], 'be', false);
        return;
      }
    }
    MoveToPrevParaEnd();
  }
  function FindElement(tagName, id) {
    var list = all(tagName);
    for (var i = 0; i < list.length; ++i) if (list[i].id === id) return list[i];
    return null;
  }
  function JumpToTarget(name) {
    var t = agent.findTarget(name);
    if (t) MoveCaretToPtr(at(t, 'ae'), true);
    return !!t;
  }

  // ---- text index, search and words ---------------------------------------------------------------
  var Blocks = /^(P|PRE|DIV|LI|TD|TH|TR|TABLE|UL|OL|H[1-6]|BLOCKQUOTE|BODY|HR|BR)$/;
  // The text of the body between two pointers: one string and where each part came from.
  function textIndex(s, e) {
    var parts = [], text = '';
    var w = document.createTreeWalker(body(), NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
    var lastBlock = null;
    for (var n = w.nextNode(); n; n = w.nextNode()) {
      if (n.nodeType === 1) { if (Blocks.test(tag(n)) && text && text[text.length - 1] !== '\n') { parts.push({ node: null, at: text.length, len: 1 }); text += '\n'; } continue; }
      var from = 0, to = n.length;
      if (s && cmpNode(n, to, s) <= 0) continue;
      if (e && cmpNode(n, 0, e) >= 0) break;
      if (s && cmpNode(n, 0, s) < 0) from = s.startContainer === n ? s.startOffset : 0;
      if (e && cmpNode(n, to, e) > 0) to = e.startContainer === n ? e.startOffset : to;
      if (to <= from) continue;
      parts.push({ node: n, from: from, at: text.length, len: to - from });
      text += n.data.substring(from, to);
      lastBlock = n;
    }
    return { text: text, parts: parts };
  }
  function cmpNode(node, offset, r) { return cmp(mk(node, offset), r); }
  function indexPos(index, pos, atEnd) {
    // The parts are in text order: a binary search for the last part that starts at or before pos.
    var parts = index.parts, lo = 0, hi = parts.length - 1, found = -1;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1;
      if (parts[mid].at <= pos) { found = mid; lo = mid + 1; } else hi = mid - 1;
    }
    for (var i = Math.max(found, 0); i < parts.length; ++i) {
      var p = parts[i];
      if (!p.node) continue;
      if (pos < p.at + p.len || (atEnd && pos === p.at + p.len)) {
        if (pos < p.at) return mk(p.node, p.from);
        return mk(p.node, p.from + pos - p.at);
      }
    }
    for (var j = parts.length - 1; j >= 0; --j) if (parts[j].node) return mk(parts[j].node, parts[j].from + parts[j].len);
    return mk(body(), body().childNodes.length);
  }
  function isWordChar(c) { return !!c && /[\p{L}\p{N}_]/u.test(c); }
  // The agent's own findText: whole words by letter neighbours, a case flag, and a direction.
  function findIn(s, e, what, whole, matchCase, reverse) {
    if (!what) return null;
    var index = textIndex(s, e), hay = matchCase ? index.text : index.text.toLowerCase();
    var needle = matchCase ? what : what.toLowerCase();
    function ok(i) { return !whole || (!/\p{L}/u.test(index.text.charAt(i - 1)) && !/\p{L}/u.test(index.text.charAt(i + needle.length))); }
    var pos = reverse ? hay.lastIndexOf(needle) : hay.indexOf(needle);
    while (pos >= 0 && !ok(pos)) pos = reverse ? (pos > 0 ? hay.lastIndexOf(needle, pos - 1) : -1) : hay.indexOf(needle, pos + 1);
    if (pos < 0) return null;
    return [indexPos(index, pos, false), indexPos(index, pos + needle.length, true)];
  }
  var hit = null; // the find-and-replace hit, shown by the overlay
  function findResult(found, s, e, reverse) {
    found[0].startContainer.parentElement && found[0].startContainer.parentElement.scrollIntoView(true);
    if (reverse) moveTo(e, found[0].startContainer, found[0].startOffset);
    else moveTo(s, found[1].startContainer, found[1].startOffset);
    var rr = document.createRange();
    rr.setStart(found[0].startContainer, found[0].startOffset); rr.setEnd(found[1].startContainer, found[1].startOffset);
    var rects = rr.getClientRects(), first = rects.length ? rects[0] : rr.getBoundingClientRect();
    schedulePaint();
    return { ok: true, x: Math.round(first.left + window.scrollX), y: Math.round(first.bottom + window.scrollY),
             lineHeight: Math.round(first.height), start: keep(found[0]), end: keep(found[1]) };
  }
  function FindForReplace(text, whole, matchCase, reverse, rangeOnly, fromCaret) {
    var s, e;
    if (rangeOnly && selType() !== 'Control') {
      var sel = GetSelection(); s = sel[0]; e = sel[1];
    } else {
      s = at(body(), 'ab'); e = at(body(), 'be');
      if (fromCaret) { var c = caretPointer(); if (reverse) e = copy(c); else s = copy(c); }
    }
    var found = findIn(s, e, text, whole, matchCase, reverse);
    if (!found || (rangeOnly && (PtrLeftOf(found[1], s) || PtrRightOf(found[0], e)))) return { ok: false };
    var result = findResult(found, s, e, reverse);
    hit = { s: found[0], e: found[1] };
    result.searchStart = keep(s); result.searchEnd = keep(e);
    return result;
  }
  function FindNextReplace(text, whole, matchCase, reverse, rangeOnly, sId, eId) {
    var s = ptr(sId), e = ptr(eId);
    if (!s || !e) return { ok: false };
    var found = findIn(s, e, text, whole, matchCase, reverse);
    if (!found || (rangeOnly && (PtrLeftOf(found[1], s) || PtrRightOf(found[0], e)))) return { ok: false };
    var result = findResult(found, s, e, reverse);
    if (hit) hit = { s: found[0], e: found[1] };
    return result;
  }
  function RemoveReplaceHighlight() { hit = null; schedulePaint(); }

  // Word units of the body text, each word once and in order.
  var segmenter = new Intl.Segmenter('de', { granularity: 'word' });
  var scan = null;
  function KeywordSearchStart() {
    if (!body() || !body().textContent.trim()) { scan = null; return false; }
    var index = textIndex(null, null);
    scan = { index: index, iter: segmenter.segment(index.text)[Symbol.iterator](), words: [], next: 0 };
    return true;
  }
  function scanWord(i) {
    while (scan.words.length <= i) {
      var n = scan.iter.next();
      if (n.done) return null;
      if (n.value.isWordLike) scan.words.push({ at: n.value.index, text: n.value.segment });
    }
    return scan.words[i];
  }
  function wordResult(i) {
    var w = scanWord(i);
    if (!w) return { ok: false };
    return { ok: true, word: w.text, index: i, start: keep(indexPos(scan.index, w.at, false)),
             end: keep(indexPos(scan.index, w.at + w.text.length, true)) };
  }
  function KeywordSearchNext() { if (!scan) return { ok: false }; var r = wordResult(scan.next); if (r.ok) scan.next = r.index + 1; return r; }
  function KeywordSearchPeek(afterIndex) { return scan ? wordResult(afterIndex + 1) : { ok: false }; }
  function KeywordSearchSkip(afterIndex) { if (scan) scan.next = afterIndex + 1; }
  function KeywordSearchEnd() { scan = null; }
  // The whole scan in slices of at most 8 ms; words go to C++ in batches. A new document ends it, as
  // this world goes with its document.
  function KeywordScan() {
    if (!body() || !body().textContent.trim()) { send('keywordScan', { words: [], done: true, slices: 0, longest: 0 }); return false; }
    var walker = document.createTreeWalker(body(), NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
    var longest = 0, slices = 0, pending = '', ended = false, doc = document;
    // The text of the next block, with the words of a text split over several nodes joined.
    function nextBlock() {
      for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeType === 1) {
          if (Blocks.test(tag(n)) && pending) { var text = pending; pending = ''; return text; }
          continue;
        }
        pending += n.data;
      }
      ended = true;
      var rest = pending; pending = '';
      return rest;
    }
    function slice() {
      if (doc !== document || !body()) return;
      var t0 = performance.now(), words = [];
      while (!ended && performance.now() - t0 < 4) {
        var text = nextBlock();
        if (!text) continue;
        for (var it = segmenter.segment(text)[Symbol.iterator](), w = it.next(); !w.done; w = it.next())
          if (w.value.isWordLike) words.push(w.value.segment);
      }
      var took = performance.now() - t0; ++slices; if (took > longest) longest = took;
      send('keywordScan', { words: words, done: ended, slices: slices, longest: longest });
      if (!ended) setTimeout(slice, 0);
    }
    setTimeout(slice, 0);
    return true;
  }
  function GetWordWithCaret() {
    if (selType() === 'Control') return '';
    var c = caretPointer(), n = c.startContainer;
    if (n.nodeType !== 3) return '';
    var text = n.data, s = c.startOffset, e = s;
    function joins(i) { return text.charAt(i) === '-' && isWordChar(text.charAt(i - 1)) && isWordChar(text.charAt(i + 1)); }
    while (s > 0 && (isWordChar(text.charAt(s - 1)) || joins(s - 1))) --s;
    while (e < text.length && (isWordChar(text.charAt(e)) || joins(e))) ++e;
    return text.substring(s, e).trim();
  }

  // ---- corrections ---------------------------------------------------------------------------------
  function CorrectListItems() {
    all('LI').forEach(function (li) {
      if (li.innerHTML.toUpperCase().substring(0, 2) === '<P') return;
      var p = document.createElement('P');
      while (li.firstChild) p.appendChild(li.firstChild);
      li.appendChild(p);
    });
  }
  // The parser re-nests crossing elements on load, so the document never holds any.
  function CorrectCrossFontTags() { return 0; }
  function CorrectOverlappedTags() {
    var s = at(body(), 'ab'), e = at(body(), 'be'), count = 0;
    while (PtrLeftOf(s, e) && NextElementStart(s, e)) ++count;
    return count;
  }
  // Inline styles of the FONTs around a paragraph, outermost first; the nearer ones win.
  function CorrectOuterParaFonts() {
    all('P').forEach(function (p) {
      var fonts = [];
      for (var f = FindParentElement(p, 'FONT'); f; f = FindParentElement(f, 'FONT')) fonts.unshift(f);
      if (!fonts.length) return;
      var font = document.createElement('FONT');
      fonts.forEach(function (f) { for (var i = 0; i < f.style.length; ++i) font.style.setProperty(f.style[i], f.style.getPropertyValue(f.style[i])); });
      while (p.firstChild) font.appendChild(p.firstChild);
      p.appendChild(font);
    });
    for (;;) {
      var loose = all('FONT').filter(function (f) { return !FindParentElement(f, 'P'); })[0];
      if (!loose) break;
      agent.removeTags(loose);
    }
  }

  // ---- class, link, table and rule maintenance -----------------------------------------------------
  function ChangeElementClasses(tagName, oldClass, newClass) {
    all(tagName).forEach(function (e) { if (e.className === oldClass) e.className = newClass; });
  }
  function DeleteClassName(tagName, cls) {
    all(tagName).reverse().forEach(function (e) { if (e.className === cls) e.removeAttribute('class'); });
  }
  function DeleteClassTags(tagName, cls) {
    all(tagName).reverse().forEach(function (e) { if (e.className === cls) agent.removeTags(e); });
  }
  function DeleteLinks(href) {
    all('A').reverse().forEach(function (a) { if ((a.getAttribute('href') || '').indexOf(href) >= 0) agent.removeTags(a); });
  }
  function DeleteTable(table) {
    for (var i = table.rows.length - 1; i >= 0; --i) table.deleteRow(i);
    Array.prototype.slice.call(table.tBodies).reverse().forEach(agent.removeTags);
    Array.prototype.slice.call(table.children).reverse().forEach(function (k) {
      Array.prototype.slice.call(k.children).reverse().forEach(agent.removeTags);
      agent.removeTags(k);
    });
    agent.removeTags(table);
  }
  function DeleteRuleStyle(selector) {
    var f = FindRule(selector);
    if (f) f.sheet.deleteRule(f.index);
    return !!f;
  }

  // ---- element lists -------------------------------------------------------------------------------
  function LoadSelectedElements(tagNames) {
    var result = { cls: '*', items: [] };
    if (selType() === 'Control') return result;
    var r = textRange();
    if (!r) return result;
    var n = r.commonAncestorContainer, parent = n.nodeType === 1 ? n : n.parentElement;
    // The search starts at the range's own parent element, so a selection inside one paragraph finds it.
    for (var e = parent; e && e.nodeType === 1; e = e.parentElement) {
      if (tagNames.indexOf(tag(e)) >= 0) { result.items.push(e); result.cls = e.className; return result; }
    }
    var s = mk(r.startContainer, r.startOffset), t = mk(r.endContainer, r.endOffset);
    for (var i = 0; i < tagNames.length; ++i) {
      var list = all(tagNames[i]);
      for (var j = 0; j < list.length; ++j) {
        var k = list[j], up = k.parentElement;
        if (tag(up) === 'DIV' && editableOf(up) === 'false') continue;
        if (!PtrBetween(at(k, 'bb'), s, t) && !PtrBetween(at(k, 'ae'), s, t)) continue;
        if (!result.items.length) result.cls = k.className; else if (k.className !== result.cls) result.cls = '*';
        result.items.push(k);
        if (k.outerHTML === parent.outerHTML) return result;
      }
    }
    return result;
  }

  // ---- protections, behaviours and the overlay -----------------------------------------------------
  var editing = false;
  function isTarget(a) { return tag(a) === 'A' && !a.getAttribute('href') && !!a.getAttribute('name'); }
  function isSection(e) { return tag(e) === 'DIV' && (typeof e.className === 'string') && e.className.substring(0, 7) === 'section'; }
  function protectedKind(e) {
    var t = tag(e);
    return t === 'BUTTON' || t === 'HR' || (opts.autoTargets && isTarget(e));
  }
  // Attached behaviours and handlers per element; attaching again replaces the earlier one.
  var behaviors = new Map();
  function attach(e, kind, value) {
    var b = behaviors.get(e);
    if (!b) { b = {}; behaviors.set(e, b); }
    b[kind] = value === undefined ? true : value;
  }
  function behaviorsOf(e) { var b = behaviors.get(e); return b ? Object.keys(b).sort() : []; }

  // The mark rules and design mode are made by the rules script, which came with the document.
  var markRules = window.ttxEditRules;
  function editRules() { markRules.editRules(opts); }
  var BrMark = 'data:image/svg+xml,' + encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"><path d="M7 1v5H2M4 4L2 6l2 2" stroke="#00f" ' +
    'fill="none" stroke-width="1"/></svg>');
  // Target boxes: width the smaller of the line height and 16, height the line height.
  function TargetSize(h) { var w = Math.min(h, 16); return [w, h]; }
  function TargetMap(h) { var w = Math.min(h, 16), top = Math.trunc((h - w) / 2); return [0, top, h, top + w]; }
  function lineHeightOf(e) {
    var cs = getComputedStyle(e.parentElement || e), lh = parseFloat(cs.lineHeight);
    return Math.round(isNaN(lh) ? parseFloat(cs.fontSize) * 1.15 : lh);
  }
  var targets = [];
  // A target box is as high as its line (a zero-width character inside gives it the line's height) and 16
  // pixels wide; a line lower than 16 pixels makes it square. The line heights need the page's styles, not
  // its layout.
  function targetRules() {
    var low = {};
    if (opts.autoTargets && opts.showTargets) targets.forEach(function (a) {
      if (!inBody(a)) return;
      var h = lineHeightOf(a);
      if (h >= 16) return;
      (low[h] = low[h] || []).push('a[name="' + CSS.escape(a.getAttribute('name')) + '"]:not([href])');
    });
    markRules.targetRules(opts, low);
  }

  // Later layers paint their own marks after these.
  var paintHooks = [];
  var overlay = null, shownShapes = null, SvgNs = 'http://www.w3.org/2000/svg', paintPending = false, images = new Map();
  function ensureOverlay() {
    if (overlay && overlay.isConnected) return overlay;
    // A box of one pixel whose shapes overflow it: the overlay adds nothing to the page's scroll size, so
    // it can stay in place while the boxes are measured. A layer of its own keeps its repaints off the page.
    overlay = document.createElementNS(SvgNs, 'svg');
    overlay.setAttribute('width', '1');
    overlay.setAttribute('height', '1');
    overlay.setAttribute('style', 'position:absolute;left:0;top:0;pointer-events:none;z-index:2147483647;' +
                                  'overflow:visible;will-change:transform');
    document.documentElement.appendChild(overlay);
    shownShapes = null;
    return overlay;
  }
  function svg(name, attrs) {
    var n = document.createElementNS(SvgNs, name);
    for (var k in attrs) n.setAttribute(k, attrs[k]);
    overlay.appendChild(n);
    return n;
  }
  function box(e) {
    var r = e.getBoundingClientRect();
    return { l: Math.round(r.left + window.scrollX), t: Math.round(r.top + window.scrollY),
             r: Math.round(r.right + window.scrollX), b: Math.round(r.bottom + window.scrollY) };
  }
  function line(x1, y1, x2, y2, stroke, dash) {
    svg('line', { x1: x1 + 0.5, y1: y1 + 0.5, x2: x2 + 0.5, y2: y2 + 0.5, stroke: stroke, 'stroke-width': 1,
                  'stroke-dasharray': dash || 'none', 'shape-rendering': 'crispEdges' });
  }
  function rect(R, stroke, dash) {
    line(R.l, R.t, R.r, R.t, stroke, dash); line(R.r, R.t, R.r, R.b, stroke, dash);
    line(R.l, R.b, R.r, R.b, stroke, dash); line(R.l, R.t, R.l, R.b, stroke, dash);
  }
  // The computed border style in the model's shorthand order: top, right, bottom, left, shortened.
  function BorderStyleOf(e) {
    var cs = getComputedStyle(e);
    var t = cs.borderTopStyle, r = cs.borderRightStyle, b = cs.borderBottomStyle, l = cs.borderLeftStyle;
    if (t === r && r === b && b === l) return t;
    if (t === b && r === l) return t + ' ' + r;
    if (r === l) return t + ' ' + r + ' ' + b;
    return [t, r, b, l].join(' ');
  }
  // Which sides of a guide are drawn for a border style: top, right, bottom, left.
  function GuideSides(style) {
    style = style.trim();
    if (style === 'none') return [true, true, true, true];
    if (style.indexOf(' ') < 0) return [false, false, false, false];
    var w = style.split(' ').map(function (x) { return x === 'none'; });
    if (w.length === 2) return [w[0], w[1], w[0], w[1]];
    if (w.length === 3) return [w[0], w[1], w[2], w[1]];
    if (w.length === 4) return w;
    return [false, false, false, false];
  }
  function paintTable(e) {
    var R = box(e); R.r -= 1; R.b -= 1;
    var isTable = tag(e) === 'TABLE', stroke = isTable ? '#000000' : '#808080', dash = isTable ? '3 1' : '1 3';
    var sides = GuideSides(BorderStyleOf(e));
    if (isTable && sides.indexOf(true) >= 0) rect(R, '#ffffff');
    if (sides[0]) line(R.l, R.t, R.r, R.t, stroke, dash);
    if (sides[1]) line(R.r, R.t, R.r, R.b, stroke, dash);
    if (sides[2]) line(R.l, R.b, R.r, R.b, stroke, dash);
    if (sides[3]) line(R.l, R.t, R.l, R.b, stroke, dash);
  }
  function paintTarget(a) {
    var B = box(a);
    var R = { l: B.l + 1, t: B.t + 1, r: B.r - 1, b: B.b - 1 };
    if (R.r - R.l <= 0 || R.b - R.t <= 0) return;
    R.b = R.t + (R.r - R.l);
    svg('rect', { x: R.l, y: R.t, width: 3, height: R.b - R.t, fill: '#000000', 'shape-rendering': 'crispEdges' });
    svg('polygon', { points: (R.l + 3) + ',' + R.t + ' ' + R.r + ',' + Math.trunc((R.t + R.b) / 2) + ' ' + (R.l + 3) + ',' + R.b,
                     fill: '#ff0000', 'fill-rule': 'evenodd' });
  }
  function paintHit() {
    var rr = document.createRange();
    try { rr.setStart(hit.s.startContainer, hit.s.startOffset); rr.setEnd(hit.e.startContainer, hit.e.startOffset); } catch (x) { return; }
    var text = rr.toString(), rects = rr.getClientRects();
    var parent = hit.s.startContainer.parentElement || body(), cs = getComputedStyle(parent);
    Array.prototype.forEach.call(rects, function (q, i) {
      svg('rect', { x: q.left + window.scrollX, y: q.top + window.scrollY, width: q.width, height: q.height, fill: '#ff0000' });
      if (i === 0) {
        var t = svg('text', { x: q.left + window.scrollX, y: q.bottom + window.scrollY - (q.height - parseFloat(cs.fontSize)) / 2 - parseFloat(cs.fontSize) * 0.2,
                              fill: '#ffffff', 'font-family': cs.fontFamily, 'font-size': cs.fontSize, 'font-weight': cs.fontWeight,
                              'font-style': cs.fontStyle });
        t.textContent = text;
      }
    });
  }
  function Paint() {
    paintPending = false;
    if (!editing || !body()) return;
    ++stats.paints;
    var paintStart = performance.now();
    // The shapes are built outside the document: adding them while the boxes are read would make the
    // engine lay out the whole page again for every box. Shapes that came out as before stay as they are,
    // so a key that moves no mark costs the engine no repaint.
    var shown = ensureOverlay(), fresh = shown.cloneNode(false);
    overlay = fresh;
    // Only what can be seen is painted; scrolling paints again.
    var margin = 200, bottom = window.innerHeight + margin;
    function offView(q) { return q.bottom < -margin || q.top > bottom; }
    behaviors.forEach(function (b, e) {
      if (!e.isConnected || offView(e.getBoundingClientRect()) || !inBody(e)) return;
      if (b.section) { var R = box(e); R.l -= 1; R.t -= 1; R.r += 0; R.b += 0; rect(R, '#ff0000', '2 2 6 2'); }
      if (b.table && opts.showZeroBorders) paintTable(e);
      if (b.target && opts.showTargets) paintTarget(e);
      if (b.image && images.has(e)) {
        var I = box(e);
        svg('image', { x: I.l, y: I.t, width: I.r - I.l, height: I.b - I.t, href: images.get(e) });
      }
    });
    // The engine draws no pseudo-elements at line breaks: their marks are painted here.
    if (opts.showParaBr) all('BR').forEach(function (br) {
      var r = document.createRange(); r.selectNode(br);
      var q = r.getBoundingClientRect();
      if (!q.height || offView(q)) return;
      svg('image', { x: q.left + window.scrollX + 2, y: q.top + window.scrollY + (q.height - 9) / 2, width: 9, height: 9, href: BrMark });
    });
    if (hit) paintHit();
    paintHooks.forEach(function (h) { h(offView); });
    var shapes = fresh.innerHTML;
    if (shapes === shownShapes) overlay = shown;
    else { shown.replaceWith(fresh); shownShapes = shapes; }
    stats.lastPaintMs = performance.now() - paintStart;
  }
  function schedulePaint() {
    if (paintPending || !editing) return;
    paintPending = true;
    requestAnimationFrame(Paint);
  }
  var observer = new MutationObserver(function (list) {
    for (var i = 0; i < list.length; ++i) if (inBody(list[i].target)) { schedulePaint(); return; }
  });
  var ObserveAll = { subtree: true, childList: true, characterData: true, attributes: true };
  // An edit of the layer's own pauses the watcher, which would note each of its many changes, and paints once.
  function quietly(fn) {
    if (!editing) return fn();
    observer.disconnect();
    try { return fn(); } finally { observer.observe(document.body, ObserveAll); schedulePaint(); }
  }

  function ownerImage(e) {
    var b = box(e);
    send('drawImage', { element: ref(e), width: b.r - b.l, height: b.b - b.t });
  }
  function UpdateImages() {
    all('IMG').forEach(function (img) {
      if (editing && img.id) { attach(img, 'image'); attach(img, 'dragend'); attach(img, 'resize'); ownerImage(img); }
      else attach(img, 'resize');
    });
  }
  function AddZeroBorderTable(t) {
    attach(t, 'table');
    all('TD', t).forEach(function (td) { attach(td, 'table'); });
  }
  function PrepareTargets() {
    targets = all('A').filter(isTarget);
    targets.forEach(function (a) { attach(a, 'dragend'); attach(a, 'target'); });
    targetRules();
  }
  // On a load the marks are painted with the first frame, not before the load reports back.
  function UpdateBehaviors(deferPaint) {
    if (!editing) return;
    all('DIV').forEach(function (d) { if (isSection(d)) attach(d, 'section'); });
    all('BUTTON').forEach(function (b) { attach(b, 'resizecancel'); });
    all('OBJECT').forEach(function (o) { attach(o, 'dblclick'); attach(o, 'resizecancel'); });
    UpdateImages();
    all('HR').forEach(function (h) { attach(h, 'resizecancel'); });
    editRules();
    if (opts.autoTargets) PrepareTargets();
    if (opts.autoZeroBorders) all('TABLE').forEach(AddZeroBorderTable);
    if (opts.spellCheck) send('spellCheckDue', {});
    if (deferPaint === true) schedulePaint(); else Paint();
  }

  // ---- keys, document events and pastes -----------------------------------------------------------
  var delKeyPressed = false, delDown = false, pending = new Map(), nextRequest = 1, pasteStart = null, afterPaste = false;
  // Names of targets marked in a selection's HTML.
  function markedTargets(html) {
    var names = [], from = 0;
    for (;;) {
      var s = html.indexOf('\u00B6\u00BB', from); if (s < 0) break;
      var e = html.indexOf('\u00AB\u00B6', s + 2);
      if (e < 0) { from = s + 2; continue; }
      names.push(html.substring(s + 2, e)); from = e + 2;
    }
    return names;
  }
  function isCheckTarget(e) { return tag(e) === 'A' && !!e.getAttribute('name'); }
  // What a deleting key would remove: 'go', 'swallow', or the target to ask about.
  function TargetCheck(forward) {
    if (selType() === 'Control') return isCheckTarget(controlEl) ? { ask: controlEl } : { go: true };
    var r = textRange(), html = r ? selectionHtml(r) : '';
    if (html) {
      var names = markedTargets(html);
      if (names.length === 1) {
        var t = document.getElementById('\u00B6\u00BB' + names[0] + '\u00AB\u00B6');
        return t ? { ask: t } : { go: true };
      }
      if (names.length > 1 && opts.handlers.OnDeleteTargets) return { names: names };
      return { go: true };
    }
    var p = caretPointer(), sc = scope(p), limit = at(sc, forward ? 'ae' : 'bb');
    while (forward ? PtrLeftOfOrEqual(p, limit) : PtrRightOf(p, limit)) {
      var st = step(p, forward ? 1 : -1);
      if (st.ctx === 'enter') return isCheckTarget(st.el) ? { ask: st.el } : { go: true };
      if (st.ctx === 'exit') continue;
      break;
    }
    return { go: true };
  }
  function deleteCommand(forward) { document.execCommand(forward ? 'forwardDelete' : 'delete'); }
  // The key goes ahead: the owner deletes where it wants to (OnDelete), else the engine does.
  function proceedDelete(forward, ev) {
    if (forward && !delKeyPressed) { send('beforeDelete', {}); delKeyPressed = true; }
    var r = textRange();
    if (opts.handlers.OnDelete && (forward || (r && !r.collapsed))) {
      if (ev) ev.preventDefault();
      send('delete', {});
    } else if (!ev) deleteCommand(forward);
    if (!ev && forward && !delDown) afterDeleteKey();
  }
  function afterDeleteKey() {
    EnsureTrailingParagraph();
    delKeyPressed = false;
    send('afterDelete', {});
  }
  function deletingKey(ev, forward) {
    // A key held while a target's question waits for its answer waits too.
    if (pending.size) { ev.preventDefault(); return; }
    var check = TargetCheck(forward);
    if (check.names) { ev.preventDefault(); send('deleteTargets', { names: check.names }); return; }
    if (check.ask) {
      ev.preventDefault();
      if (!opts.handlers.OnDeleteTarget) return;
      var id = nextRequest++;
      pending.set(id, { forward: forward, target: check.ask });
      send('deleteTarget', { request: id, target: ref(check.ask) });
      return;
    }
    proceedDelete(forward, ev);
  }
  function AnswerDelete(id, allowed) {
    if (!pending.has(id)) return;
    var question = pending.get(id);
    pending.delete(id);
    if (!allowed) return;
    // At a caret the engine would step over the empty target; the key's deletion takes the target itself.
    var r = textRange();
    if (r && r.collapsed && question.target.isConnected) {
      var around = document.createRange(), s = window.getSelection();
      around.selectNode(question.target);
      s.removeAllRanges(); s.addRange(around);
    }
    proceedDelete(question.forward, null);
  }
  function keyCodeOf(ev) { return ev.keyCode || 0; }
  document.addEventListener('keydown', function (ev) {
    if (!editing) return;
    var code = keyCodeOf(ev), ctrl = ev.ctrlKey, shift = ev.shiftKey;
    if (code === 46 && !ctrl) {
      // Every repeat of a held key is checked: it would delete a target as the first press would.
      delDown = true;
      deletingKey(ev, true);
      return;
    }
    if (code === 8 && !ctrl) { deletingKey(ev, false); return; }
    if (ctrl && shift && opts.handlers.OnShortcut && ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))) {
      ev.preventDefault();
      send('shortcut', { key: code, shift: true, ctrl: true, alt: ev.altKey });
      return;
    }
    if (ctrl && !shift && !ev.altKey) {
      if (code === 80 || code === 75) { ev.preventDefault(); return; } // print, hyperlink
      if (code === 46 || code === 8) { ev.preventDefault(); return; } // delete word
      if (code === 90 && opts.handlers.OnUndo) { ev.preventDefault(); send('undo', {}); return; }
      if (code === 89 && opts.handlers.OnRedo) { ev.preventDefault(); send('redo', {}); return; }
    }
  }, true);
  document.addEventListener('keyup', function (ev) {
    if (keyCodeOf(ev) !== 46) return;
    delDown = false;
    if (delKeyPressed) afterDeleteKey();
  }, true);
  ['beforecopy', 'beforecut', 'copy', 'cut', 'drop'].forEach(function (type) {
    document.addEventListener(type, function () { if (editing) send(type, {}); }, true);
  });
  // The clipboard's text when it holds nothing but plain text.
  function plainPaste(ev) {
    var d = ev.clipboardData, types = d ? Array.prototype.slice.call(d.types) : [];
    if (!d || types.indexOf('text/html') >= 0 || types.indexOf('Files') >= 0) return null;
    return d.getData('text/plain') || null;
  }
  document.addEventListener('paste', function (ev) {
    if (!editing) return;
    if (pasteStart) unfollow(pasteStart);
    pasteStart = follow(GetSelection()[0]);
    send('beforePaste', {});
    afterPaste = true;
    if (!CaretIntoParagraph(null)) MoveToPrevParaEnd();
    send('paste', {});
    var text = plainPaste(ev), kit = window.ttxEditKit;
    if (text === null || !kit.PastePlainText) return;
    // Plain text goes in by the key layer's rules, at once: no input event follows.
    ev.preventDefault();
    kit.PastePlainText(text);
    afterPaste = false;
    send('afterPaste', { start: keep(pasteStart), end: keep(GetSelection()[0]) });
  }, true);
  document.addEventListener('input', function () {
    if (!afterPaste) return;
    afterPaste = false;
    send('afterPaste', { start: keep(pasteStart), end: keep(GetSelection()[0]) });
  }, true);
  document.addEventListener('mousedown', function (ev) {
    if (!editing) return;
    var t = ev.target;
    if (/^(IMG|OBJECT|BUTTON|HR)$/.test(tag(t)) && inBody(t)) { ev.preventDefault(); SelectElement(t); }
  }, true);
  document.addEventListener('dragend', function (ev) {
    var t = ev.target;
    if (isTarget(t)) { if (opts.autoZeroBorders) all('TABLE').forEach(AddZeroBorderTable); PrepareTargets(); }
    else if (tag(t) === 'IMG') UpdateImages();
  }, true);
  document.addEventListener('dblclick', function (ev) { if (editing && tag(ev.target) === 'OBJECT') send('dblClick', {}); }, true);
  window.addEventListener('scroll', schedulePaint);
  window.addEventListener('resize', schedulePaint);

  function Start(o) {
    for (var k in o) opts[k] = o[k];
    editing = true;
    markRules.prepare(opts);
    observer.observe(document.body, ObserveAll);
    UpdateBehaviors(true);
    return true;
  }
  // Design mode and the mark rules, already there where the rules script ran when the document was made.
  function Prepare(o) {
    for (var k in o) opts[k] = o[k];
    return markRules.prepare(opts);
  }
  function SetOptions(o) {
    if (o.showParaBr !== undefined && o.showParaBr !== opts.showParaBr) ++stats.paraBrUpdates;
    for (var k in o) opts[k] = o[k];
    editRules(); targetRules(); Paint();
  }

  // The edit layer's own helpers, for the layers loaded after it (formatting, inserts, keys, spelling).
  window.ttxEditKit = {
    tag: tag, all: all, body: body, indexOf: indexOf, inBody: inBody, ref: ref, el: el, keep: keep, ptr: ptr,
    ptrById: ptrById, follow: follow, unfollow: unfollow, mk: mk, moveTo: moveTo, at: at, moveAdj: moveAdj, copy: copy, norm: norm, cmp: cmp, comparePoints: comparePoints,
    PtrEqual: PtrEqual, PtrLeftOf: PtrLeftOf, PtrRightOf: PtrRightOf, PtrBetween: PtrBetween, scope: scope,
    step: step, selType: selType, textRange: textRange, setSelection: setSelection, GetSelection: GetSelection,
    caretPointer: caretPointer, GetCurrentElement: GetCurrentElement, MoveCaret: MoveCaret,
    MoveCaretToPtr: MoveCaretToPtr, MoveCaretToElement: MoveCaretToElement, GetElementType: GetElementType,
    GetParaElement: GetParaElement, FindParentElement: FindParentElement, InSectionFrame: InSectionFrame,
    isSection: isSection, editableOf: editableOf, GetSelectedElements: GetSelectedElements,
    NextElementStart: NextElementStart, NextElementOfType: NextElementOfType, FindElementInRange: FindElementInRange,
    CaretIntoParagraph: CaretIntoParagraph, EnsureParagraphAt: EnsureParagraphAt, SkipNonEditable: SkipNonEditable,
    SkipNonEditableStep: SkipNonEditableStep,
    CreateClonedElement: CreateClonedElement, DeleteElement: DeleteElement, DeleteTable: DeleteTable,
    MoveToPrevParaEnd: MoveToPrevParaEnd, MoveToSectionText: MoveToSectionText, ApplyListTemplate: ApplyListTemplate,
    styleMap: styleMap, modelColor: modelColor, GetClassStyle: GetClassStyle, FindRule: FindRule,
    GetRuleStyle: GetRuleStyle, selectionHtml: selectionHtml, AddZeroBorderTable: AddZeroBorderTable, attach: attach,
    PrepareTargets: PrepareTargets, isTarget: isTarget, schedulePaint: schedulePaint, opts: opts,
    overlay: function () { return ensureOverlay(); }, svg: svg, segmenter: segmenter, Blocks: Blocks,
    isEditing: function () { return editing; }, paintHooks: paintHooks, Paint: Paint, quietly: quietly
  };

  // ---- the façade's entry points: handles in, plain values out -------------------------------------
  function P(id) { var r = ptr(id); if (!r) throw new Error('pointer ' + id); return r; }
  function refs(list) { return list.map(ref); }
  window.ttxEdit = {
    start: Start,
    prepare: Prepare,
    setOptions: SetOptions,
    stats: function () { return stats; },
    paint: function () { Paint(); return overlay ? overlay.childElementCount : 0; },
    overlayHtml: function () { return overlay ? overlay.outerHTML : ''; },
    bodyHtml: function () { return body().innerHTML; },
    setImage: function (id, url) { var e = el(id); if (e) { images.set(e, url); Paint(); } },
    behaviorsOf: function (id) { return behaviorsOf(el(id)); },
    answerDelete: AnswerDelete,
    targetCheck: function (forward) { var c = TargetCheck(forward); return c.ask ? { ask: ref(c.ask) } : c; },
    targetBox: function (name) {
      var a = agent.findTarget(name); if (!a) return null;
      var r = a.getBoundingClientRect(), h = lineHeightOf(a);
      return { width: Math.round(r.width), height: Math.round(r.height), size: TargetSize(h), map: TargetMap(h) };
    },
    targetLayout: function (h) { return { size: TargetSize(h), map: TargetMap(h) }; },
    guideSides: GuideSides,
    borderStyleOf: function (id) { return BorderStyleOf(el(id)); },
    // pointers
    newPointer: function () { return keep(mk(body(), 0)); },
    pointerAt: function (id, adj) { return keep(at(el(id), adj)); },
    caretPointer: function () { return keep(caretPointer()); },
    movePointer: function (p, id, adj) { moveAdj(P(p), el(id), adj); },
    copyPointer: function (p) { return keep(copy(P(p))); },
    releasePointer: release,
    step: function (p, dir) { var s = step(P(p), dir); return { ctx: s.ctx, element: ref(s.el) }; },
    compare: function (a, b) { return cmp(P(a), P(b)); },
    between: function (p, s, e) { return PtrBetween(P(p), P(s), P(e)); },
    scope: function (p) { return ref(scope(P(p))); },
    // selection
    selectionType: selType,
    selectElement: function (id) { SelectElement(el(id)); },
    select: function (s, e) { setSelection(P(s), e ? P(e) : null); },
    selection: function () { var s = GetSelection(); return [keep(s[0]), keep(s[1])]; },
    selectionHtml: function () { var r = textRange(); return r ? selectionHtml(r) : ''; },
    // queries
    body: function () { return ref(body()); },
    query: function (selector) { return ref(document.querySelector(selector)); },
    currentElement: function () { return ref(GetCurrentElement()); },
    elementType: function (name, id) { return ref(GetElementType(name, el(id))); },
    paraElement: function (pre, id) { return ref(GetParaElement(pre, el(id))); },
    element: function (t, c, id) { return ref(GetElement(t, c, el(id))); },
    hrefElement: function (id) { return ref(GetHrefElement(el(id))); },
    parentElement: function (id, t) { return ref(FindParentElement(el(id), t)); },
    tableAbove: function (id) { return ref(GetTableAbove(el(id))); },
    inSectionFrame: function (id) { return InSectionFrame(el(id)); },
    parents: function (id) { return refs(GetParents(el(id))); },
    elementIsBetween: function (id, s, e) { return ElementIsBetween(el(id), P(s), P(e)); },
    selectedElements: function (t) { return refs(GetSelectedElements(t)); },
    selOuterHtml: GetSelOuterHTML,
    rangeHasHtmlText: RangeHasHtmlText,
    elementAtPoint: function (x, y) { return ref(document.elementFromPoint(x, y)); },
    allTags: function (id) { return GetAllTags(el(id)); },
    divTag: function () { return ref(GetDivTag()); },
    ruleStyle: function (name) { var f = FindRule(name); return f ? f.rule.style.cssText : null; },
    getRuleStyle: function (name, style) { return GetRuleStyle(name, style).style.cssText; },
    classStyle: function (id) { var s = GetClassStyle(el(id)); return s ? styleMap(s) : null; },
    styleChain: function (id) { return styleChain(el(id) || GetCurrentElement()); },
    pointerStyleChain: function (p) { return styleChain(scope(P(p))); },
    allFontStyleTexts: allFontStyleTexts,
    currentBgColor: function (id) {
      for (var e = el(id) || GetCurrentElement(); e && e.nodeType === 1; e = e.parentElement) {
        var c = modelColor(getComputedStyle(e).backgroundColor);
        if (c && c !== 'transparent') return c;
      }
      return '';
    },
    currentSpanClass: GetCurrentSpanClass,
    editable: function (id) { return editableOf(el(id)); },
    // walks and primitives
    nextElementStart: function (s, e, t) { return ref(NextElementStart(P(s), P(e), t)); },
    prevElementStart: function (s, e, t) { return ref(PrevElementStart(P(s), P(e), t)); },
    nextElementOfType: function (s, e, name) { return ref(NextElementOfType(P(s), P(e), name)); },
    findElementInRange: function (s, e, t) { return ref(FindElementInRange(P(s), P(e), t)); },
    paragraphChildren: function (id) { return refs(GetParagraphChildren(el(id))); },
    caretIntoParagraph: function (id) { return CaretIntoParagraph(el(id)); },
    ensureParagraphAt: function (p, id) { return EnsureParagraphAt(P(p), el(id)); },
    skipNonEditable: function (id, p, dir) { return ref(SkipNonEditable(el(id), P(p), dir)); },
    ensureTrailingParagraph: EnsureTrailingParagraph,
    insertClassSpan: function (c, s, e) { return ref(InsertClassSpan(c, P(s), P(e))); },
    createElement: function (t, attrs) {
      var box = document.createElement('DIV'); box.innerHTML = '<' + t + ' ' + (attrs || '') + '></' + t + '>';
      return ref(box.firstElementChild || document.createElement(t));
    },
    createClonedElement: function (id) { return ref(CreateClonedElement(el(id))); },
    appendElement: function (parent, id) { return ref(AppendElement(el(parent), el(id))); },
    deleteElement: function (id, inner) { DeleteElement(el(id), inner); },
    outerHtml: function (id) { var e = el(id); return e ? e.outerHTML : ''; },
    applyListTemplate: function (id, templ) { ApplyListTemplate(el(id), templ); },
    // caret, find, targets and words
    moveCaret: function (p) { MoveCaret(P(p)); },
    moveCaretToPtr: function (p, v) { MoveCaretToPtr(P(p), v); },
    moveCaretToElement: function (id, adj, v) { MoveCaretToElement(el(id), adj, v); },
    moveToPrevParaEnd: function () { var r = MoveToPrevParaEnd(); return [r[0], ref(r[1]), r[2]]; },
    moveToSectionText: function (id) { MoveToSectionText(el(id) || GetCurrentElement()); },
    findTarget: function (name) { return ref(agent.findTarget(name)); },
    jumpToTarget: JumpToTarget,
    findElement: function (t, id) { return ref(FindElement(t, id)); },
    findForReplace: FindForReplace,
    findNextReplace: FindNextReplace,
    removeReplaceHighlight: RemoveReplaceHighlight,
    keywordSearchStart: KeywordSearchStart,
    keywordSearchNext: KeywordSearchNext,
    keywordSearchPeek: KeywordSearchPeek,
    keywordSearchSkip: KeywordSearchSkip,
    keywordSearchEnd: KeywordSearchEnd,
    keywordScan: KeywordScan,
    wordWithCaret: GetWordWithCaret,
    pointerText: function (s, e) { var r = document.createRange(); var a = norm(P(s)), b = norm(P(e)); r.setStart(a[0], a[1]); r.setEnd(b[0], b[1]); return r.toString(); },
    // corrections and maintenance
    correctParaTags: agent.correctParaTags,
    correctListItems: CorrectListItems,
    correctCrossFontTags: CorrectCrossFontTags,
    correctOuterParaFonts: CorrectOuterParaFonts,
    correctOverlappedTags: CorrectOverlappedTags,
    changeElementClasses: ChangeElementClasses,
    deleteClassName: DeleteClassName,
    deleteClassTags: DeleteClassTags,
    deleteLinks: DeleteLinks,
    deleteTable: function (id) { DeleteTable(el(id)); },
    deleteRuleStyle: DeleteRuleStyle,
    // element lists
    loadSelectedElements: function (tags) { var r = LoadSelectedElements(tags); return { cls: r.cls, items: refs(r.items) }; },
    setClass: function (ids, cls) { ids.forEach(function (id) { var e = el(id); if (e) e.className = cls; }); },
    // Lang null leaves the paragraphs' language as it is; an empty one removes it.
    setCssText: function (ids, css, lang) {
      ids.forEach(function (id) {
        var e = el(id); if (!e) return;
        e.style.cssText = css;
        if (lang === null || lang === undefined) return;
        if (lang) e.setAttribute('language', lang); else e.removeAttribute('language');
      });
    },
    setTextAlign: function (ids, v) { ids.forEach(function (id) { var e = el(id); if (e) e.style.textAlign = v; }); },
    styleMaps: function (ids) {
      return ids.map(function (id) {
        var e = el(id);
        return e ? { style: styleMap(e.style), cls: e.className, parentTag: tag(e.parentElement),
                     language: e.getAttribute('language') || '' } : null;
      });
    },
    listInfo: function (ids) {
      return ids.map(function (id) {
        var e = el(id), ol = e && GetElementType('OL', e), ul = e && GetElementType('UL', e);
        if (ol) return { ol: { cls: ol.className, start: Number(ol.getAttribute('start') || 1) } };
        if (ul) return { ul: { cls: ul.className } };
        return {};
      });
    },
    updateImages: UpdateImages,
    updateBehaviors: function () { UpdateBehaviors(false); }
  };
})();
