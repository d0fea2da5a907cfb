// Character formatting of the edit layer: the script twin of the style records, FONT elements applied to the
// selection, old markup converted, and the structural edits (splits, spans, lists, links, tables).
// Pointers stay where they were across the moves of nodes these edits make (see keepPointers).
(function () {
  'use strict';
  var K = window.ttxEditKit;
  if (!K || K.formatting) return;
  var tag = K.tag, all = K.all, body = K.body, at = K.at, mk = K.mk, moveTo = K.moveTo, moveAdj = K.moveAdj;
  var copy = K.copy, norm = K.norm, scope = K.scope, indexOf = K.indexOf, PtrEqual = K.PtrEqual;
  var PtrLeftOf = K.PtrLeftOf, PtrRightOf = K.PtrRightOf, GetElementType = K.GetElementType;

  // ---- node moves that keep pointers ---------------------------------------------------------------
  // The DOM resets a range inside a node that moves; the positions are noted as "in this text node",
  // "before / after this node" before the move and set again afterwards.
  var tracked = new Set();
  function track(r) { tracked.add(r); return K.follow(r); }
  function untrack() { for (var i = 0; i < arguments.length; ++i) { tracked.delete(arguments[i]); K.unfollow(arguments[i]); } }
  function anchorOf(r) {
    var c = r.startContainer, o = r.startOffset;
    if (c.nodeType === 3) return { text: c, off: o };
    if (c.childNodes[o]) return { before: c.childNodes[o] };
    if (o > 0) return { after: c.childNodes[o - 1] };
    return { inside: c };
  }
  function restore(r, a) {
    if (a.text) { if (a.text.isConnected) moveTo(r, a.text, Math.min(a.off, a.text.length)); return; }
    var n = a.before || a.after || a.inside;
    if (!n.isConnected) return;
    if (a.inside) moveTo(r, n, 0);
    else moveTo(r, n.parentNode, indexOf(n) + (a.after ? 1 : 0));
  }
  function keepPointers(fn) {
    var list = [];
    tracked.forEach(function (r) { list.push([r, anchorOf(r)]); });
    K.ptrById.forEach(function (r) { list.push([r, anchorOf(r)]); });
    var result = fn();
    list.forEach(function (x) { restore(x[0], x[1]); });
    return result;
  }
  // Removes an element's tags; its content stays in place.
  function unwrap(e) {
    if (!e || !e.parentNode) return;
    keepPointers(function () { e.replaceWith.apply(e, Array.prototype.slice.call(e.childNodes)); });
  }
  // A pointer inside a text node splits it, so that the pointer stands between two nodes.
  function boundary(r) {
    var c = r.startContainer, o = r.startOffset;
    if (c.nodeType === 3 && o > 0 && o < c.length) c.splitText(o);
    return norm(r);
  }
  function isEmptyBetween(s, e) { return !PtrLeftOf(s, e); }
  // Puts Wrapper around the content from S to E. Elements that S..E cuts through are split, so no
  // element crosses the wrapper's borders.
  function wrapBetween(s, e, wrapper) {
    track(s); track(e);
    try {
      if (PtrRightOf(s, e)) { var t = s; s = e; e = t; }
      var a = norm(s), b = norm(e);
      if (a[0] === b[0] && a[0].nodeType === 1) wrapChildren(a[0], a[1], b[1], wrapper);
      else wrapMarked(s, e, wrapper);
      moveAdj(s, wrapper, 'ab'); moveAdj(e, wrapper, 'be');
      return wrapper;
    } finally { untrack(s, e); }
  }
  // Both ends between the children of one element: the children go into the wrapper as they are. A pointer
  // at the end goes inside the wrapper, where the end marker of the general way would take it.
  function wrapChildren(c, from, to, wrapper) {
    var nodes = Array.prototype.slice.call(c.childNodes, from, to), atEnd = [];
    function noteEnd(r) { if (r.startContainer === c && r.startOffset === to) atEnd.push(r); }
    tracked.forEach(noteEnd);
    K.ptrById.forEach(noteEnd);
    keepPointers(function () {
      c.insertBefore(wrapper, c.childNodes[from] || null);
      wrapper.append.apply(wrapper, nodes);
    });
    atEnd.forEach(function (r) { moveTo(r, wrapper, wrapper.childNodes.length); });
  }
  // Otherwise two empty text nodes mark the ends while nodes move.
  function wrapMarked(s, e, wrapper) {
    var ms = document.createTextNode(''), me = document.createTextNode('');
    insertAtPointer(e, me);
    insertAtPointer(s, ms);
    keepPointers(function () {
      var r = document.createRange();
      r.setStartBefore(ms); r.setEndAfter(me);
      var common = r.commonAncestorContainer;
      if (common.nodeType !== 1) common = common.parentNode;
      liftMarker(ms, common); liftMarker(me, common);
      var nodes = [];
      for (var n = ms; n; n = n.nextSibling) { nodes.push(n); if (n === me) break; }
      common.insertBefore(wrapper, ms);
      wrapper.append.apply(wrapper, nodes);
    });
    ms.remove(); me.remove();
  }
  // Splits the elements between a marker and Common, so that the marker becomes a child of Common.
  function liftMarker(marker, common) {
    while (marker.parentNode && marker.parentNode !== common) {
      var c = marker.parentNode, parent = c.parentNode, idx = indexOf(marker);
      if (idx === 0) { parent.insertBefore(marker, c); continue; }
      if (idx === c.childNodes.length - 1) { parent.insertBefore(marker, c.nextSibling); continue; }
      var second = K.CreateClonedElement(c);
      while (marker.nextSibling) second.appendChild(marker.nextSibling);
      parent.insertBefore(second, c.nextSibling);
      parent.insertBefore(marker, second);
    }
  }
  function newElement(tagName, attrs) {
    var box = document.createElement('DIV');
    box.innerHTML = '<' + tagName + (attrs ? ' ' + attrs : '') + '></' + tagName + '>';
    return box.firstElementChild || document.createElement(tagName);
  }
  // An empty element at a pointer; the pointer stays before it.
  function insertAtPointer(r, node) {
    var p = boundary(r);
    p[0].insertBefore(node, p[0].childNodes[p[1]] || null);
    return node;
  }
  // The parsed HTML in place of a range's content; the range ends around what went in.
  function pasteHtml(range, html) {
    range.deleteContents();
    var frag = range.createContextualFragment(html), first = frag.firstChild, last = frag.lastChild;
    var p = boundary(mk(range.startContainer, range.startOffset));
    p[0].insertBefore(frag, p[0].childNodes[p[1]] || null);
    if (first) { range.setStartBefore(first); range.setEndAfter(last); }
    return first;
  }
  function hasContent(e) { return e.childNodes.length > 0; }
  function trimmed(text) { return text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, ''); }

  // ---- the style record, as in C++ -----------------------------------------------------------------
  var Units = ['', '', 'px', 'pt', '%', 'em', 'ex', 'mm', 'cm', 'pc', 'in'];
  var Unused = { t: 0, v: 0 }, Default = { t: 1, v: 0 };
  var DefaultFamily = '(Standardschriftart)', UnspecifiedFamily = '(ohne Angabe)';
  // A keyword ("normal", "auto", "medium") reads as not set; a number without unit is pixels.
  function varValue(text) {
    if (!text || !/\d/.test(text)) return Unused;
    var m = /^\s*([-+]?\d*\.?\d+(?:e[-+]?\d+)?)\s*([a-z%]*)\s*$/i.exec(text);
    if (!m) return Unused;
    var u = Units.indexOf(m[2].toLowerCase());
    return { t: u >= 2 ? u : 2, v: Math.fround(parseFloat(m[1])) };
  }
  function valueText(v) { return v.t < 2 ? '' : v.v.toFixed(2) + Units[v.t]; }
  function sameValue(a, b) { return a.t === b.t && (a.t < 2 || a.v === b.v); }
  var TriStates = ['fsBold', 'fsItalic', 'fsSmallCaps', 'fsUnderline', 'fsOverline', 'fsThrough', 'fsCapitalize',
                   'fsUppercase', 'fsLowercase'];
  function record() {
    var r = { fsFamily: '', fsSize: Unused, fsFgColor: '', fsBgColor: '', fsVertAlign: 0, fsLtrSpacing: Unused };
    TriStates.forEach(function (k) { r[k] = 2; });
    return r;
  }
  function defaultRecord() {
    var r = record(); r.fsFamily = DefaultFamily; r.fsSize = Default; r.fsVertAlign = 1; r.fsLtrSpacing = Default;
    return r;
  }
  function unspecifiedRecord() {
    var r = record(); r.fsFamily = UnspecifiedFamily; r.fsFgColor = '*'; r.fsBgColor = '*'; r.fsVertAlign = 0;
    return r;
  }
  function clone(r) { var c = {}; for (var k in r) c[k] = r[k]; return c; }
  function keyword(text, on, off) { return text === on ? 1 : text === off ? 0 : 2; }
  function vertAlign(text) { return text === 'super' ? 3 : text === 'sub' ? 2 : 1; }
  // The style's texts as the model reads them.
  function props(style) {
    var m = K.styleMap(style);
    return {
      fontFamily: m.fontFamily || '', fontSize: m.fontSize || '', fontWeight: m.fontWeight || '',
      fontStyle: m.fontStyle || '', fontVariant: style ? style.fontVariant || '' : '', color: m.color || '',
      backgroundColor: m.backgroundColor || '', textDecoration: style ? style.textDecorationLine || '' : '',
      textTransform: m.textTransform || '', verticalAlign: m.verticalAlign || '', letterSpacing: m.letterSpacing || ''
    };
  }
  function fromStyle(style) {
    var p = props(style), r = record();
    r.fsFamily = p.fontFamily || DefaultFamily;
    r.fsSize = varValue(p.fontSize);
    r.fsBold = keyword(p.fontWeight, 'bold', 'normal');
    r.fsItalic = keyword(p.fontStyle, 'italic', 'normal');
    r.fsSmallCaps = keyword(p.fontVariant, 'small-caps', 'normal');
    r.fsFgColor = p.color; r.fsBgColor = p.backgroundColor;
    r.fsUnderline = keyword(p.textDecoration, 'underline', 'none');
    r.fsOverline = keyword(p.textDecoration, 'overline', 'none');
    r.fsThrough = keyword(p.textDecoration, 'line-through', 'none');
    r.fsCapitalize = keyword(p.textTransform, 'capitalize', 'none');
    r.fsUppercase = keyword(p.textTransform, 'uppercase', 'none');
    r.fsLowercase = keyword(p.textTransform, 'lowercase', 'none');
    r.fsVertAlign = vertAlign(p.verticalAlign);
    r.fsLtrSpacing = varValue(p.letterSpacing);
    return r;
  }
  function stated(field, value) { return value !== 2 ? value : field; }
  function addFromStyle(r, style) {
    var p = props(style);
    if (p.fontFamily) r.fsFamily = p.fontFamily;
    if (p.fontSize) r.fsSize = varValue(p.fontSize);
    if (p.fontWeight) r.fsBold = keyword(p.fontWeight, 'bold', 'normal');
    if (p.fontStyle) r.fsItalic = keyword(p.fontStyle, 'italic', 'normal');
    if (p.fontVariant) r.fsSmallCaps = keyword(p.fontVariant, 'small-caps', 'normal');
    if (p.color) r.fsFgColor = p.color;
    if (p.backgroundColor) r.fsBgColor = p.backgroundColor;
    if (p.textDecoration) {
      r.fsUnderline = stated(r.fsUnderline, keyword(p.textDecoration, 'underline', 'none'));
      r.fsOverline = stated(r.fsOverline, keyword(p.textDecoration, 'overline', 'none'));
      r.fsThrough = stated(r.fsThrough, keyword(p.textDecoration, 'line-through', 'none'));
    }
    if (p.textTransform) {
      r.fsCapitalize = stated(r.fsCapitalize, keyword(p.textTransform, 'capitalize', 'none'));
      r.fsUppercase = stated(r.fsUppercase, keyword(p.textTransform, 'uppercase', 'none'));
      r.fsLowercase = stated(r.fsLowercase, keyword(p.textTransform, 'lowercase', 'none'));
    }
    if (p.verticalAlign) r.fsVertAlign = vertAlign(p.verticalAlign);
    if (p.letterSpacing) r.fsLtrSpacing = varValue(p.letterSpacing);
    return r;
  }
  function checkText(state, on, off) { return state === 1 ? on : state === 0 ? off : ''; }
  function setProp(style, name, value) {
    var css = name.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); });
    if (value) style.setProperty(css, value); else style.removeProperty(css);
  }
  function toStyle(r, style) {
    if (r.fsFamily !== UnspecifiedFamily) setProp(style, 'fontFamily', r.fsFamily === DefaultFamily ? '' : r.fsFamily);
    if (r.fsSize.t !== 0) setProp(style, 'fontSize', valueText(r.fsSize));
    setProp(style, 'fontWeight', checkText(r.fsBold, 'bold', 'normal'));
    setProp(style, 'fontStyle', checkText(r.fsItalic, 'italic', 'normal'));
    setProp(style, 'fontVariant', checkText(r.fsSmallCaps, 'small-caps', 'normal'));
    if (r.fsFgColor !== '*') setProp(style, 'color', r.fsFgColor);
    if (r.fsBgColor !== '*') setProp(style, 'backgroundColor', r.fsBgColor);
    var deco = [];
    if (r.fsUnderline === 1) deco.push('underline');
    if (r.fsOverline === 1) deco.push('overline');
    if (r.fsThrough === 1) deco.push('line-through');
    setProp(style, 'textDecoration', deco.join(' '));
    setProp(style, 'textTransform', r.fsCapitalize === 1 ? 'capitalize' : r.fsUppercase === 1 ? 'uppercase'
                                    : r.fsLowercase === 1 ? 'lowercase' : '');
    if (r.fsVertAlign !== 0) setProp(style, 'verticalAlign', r.fsVertAlign === 2 ? 'sub' : r.fsVertAlign === 3 ? 'super' : '');
    if (r.fsLtrSpacing.t !== 0) setProp(style, 'letterSpacing', valueText(r.fsLtrSpacing));
  }
  // A record written to an element in the page: worked out on a detached copy of its style and set in one
  // go, as every single property write to an element in the page costs the engine a style change.
  var scratch = document.createElement('FONT');
  function restyle(e, r) {
    var before = e.style.cssText;
    scratch.style.cssText = before;
    toStyle(r, scratch.style);
    var after = scratch.style.cssText;
    if (after !== before) e.style.cssText = after;
  }
  // B laid over A: every field B does not leave unchanged.
  function overlay(a, b) {
    var r = clone(a);
    if (b.fsFamily !== UnspecifiedFamily) r.fsFamily = b.fsFamily;
    if (b.fsSize.t !== 0) r.fsSize = b.fsSize;
    if (b.fsLtrSpacing.t !== 0) r.fsLtrSpacing = b.fsLtrSpacing;
    TriStates.forEach(function (k) { if (b[k] !== 2) r[k] = b[k]; });
    if (b.fsVertAlign !== 0) r.fsVertAlign = b.fsVertAlign;
    if (b.fsFgColor !== '*') r.fsFgColor = b.fsFgColor;
    if (b.fsBgColor !== '*') r.fsBgColor = b.fsBgColor;
    return r;
  }
  function same(a, b) {
    var fam = a.fsFamily === b.fsFamily || (!!a.fsFamily && !!b.fsFamily && a.fsFamily.toLowerCase() === b.fsFamily.toLowerCase());
    if (!fam || a.fsFgColor !== b.fsFgColor || a.fsBgColor !== b.fsBgColor || a.fsVertAlign !== b.fsVertAlign) return false;
    for (var i = 0; i < TriStates.length; ++i) if (a[TriStates[i]] !== b[TriStates[i]]) return false;
    return sameValue(a.fsSize, b.fsSize) && sameValue(a.fsLtrSpacing, b.fsLtrSpacing);
  }
  // The formatting in force at an element: from BODY down, each element's class rule and inline style.
  function currentFontStyle(e) {
    var chain = [];
    for (; e && e.nodeType === 1; e = e.parentElement) { chain.unshift(e); if (e === body()) break; }
    var r = defaultRecord();
    chain.forEach(function (x) {
      if (x.className) { var cs = K.GetClassStyle(x); if (cs) addFromStyle(r, cs); }
      addFromStyle(r, x.style);
    });
    return r;
  }
  // A change request from C++: sizes as {t, v}.
  function request(map) {
    var r = unspecifiedRecord();
    for (var k in map) if (k in r) r[k] = map[k];
    return r;
  }

  // ---- FONT elements -------------------------------------------------------------------------------
  var FontProps = ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'fontVariant', 'color', 'backgroundColor',
                   'textDecoration', 'textTransform', 'verticalAlign', 'letterSpacing'];
  function cssName(name) { return name.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }); }
  function fontFromRecord(r) { var f = document.createElement('FONT'); toStyle(r, f.style); return f; }
  function fontFromCss(css) { var f = document.createElement('FONT'); if (css) f.style.cssText = css; return f; }
  // The font properties Target does not set itself, taken from Source.
  function completeFontStyle(source, target) {
    FontProps.forEach(function (name) {
      var css = cssName(name);
      if (!target.getPropertyValue(css) && source.getPropertyValue(css)) target.setProperty(css, source.getPropertyValue(css));
    });
  }
  function ReduceFontElement(font, styles) {
    restyle(font, overlay(fromStyle(font.style), styles));
    if (!font.style.cssText) { unwrap(font); return; }
    var parent = currentFontStyle(font.parentElement);
    if (same(addFromStyle(clone(parent), font.style), parent)) unwrap(font);
  }
  function CleanNestedFonts(font, styles) {
    var t0 = performance.now();
    try { cleanNestedFonts(font, styles); } finally { formatStats.nestedMs += performance.now() - t0; }
  }
  function cleanNestedFonts(font, styles) {
    Array.prototype.slice.call(font.getElementsByTagName('FONT')).forEach(function (inner) {
      if (!inner.isConnected) return;
      var r = overlay(fromStyle(inner.style), clone(styles));
      if (same(r, styles)) unwrap(inner); else ReduceFontElement(inner, r);
    });
  }
  function wrapInClone(outer, s, e) {
    if (isEmptyBetween(s, e)) return null;
    return wrapBetween(s, e, K.CreateClonedElement(outer));
  }
  // With a request, what it changes is written again after the completion: a property the request
  // removes must not come back from the outer FONT.
  function SplitFontAround(outer, inner, req) {
    wrapInClone(outer, at(outer, 'ab'), at(inner, 'bb'));
    wrapInClone(outer, at(inner, 'ae'), at(outer, 'be'));
    completeFontStyle(outer.style, inner.style);
    if (req) restyle(inner, overlay(fromStyle(inner.style), req));
    unwrap(outer);
  }
  var lastFontInsert = null, typedIntoFont = null;
  function fontAt(e) { return e ? GetElementType('FONT', e) : null; }
  function ChangeFontStyles(ns) {
    var t0 = performance.now();
    formatStats.nestedMs = 0;
    try { return K.quietly(function () { return changeFontStyles(ns); }); } finally { formatStats.changeMs = performance.now() - t0; }
  }
  function changeFontStyles(ns) {
    if (K.selType() === 'Control') return false;
    var sel = K.GetSelection(), S = track(sel[0]), E = track(sel[1]);
    try {
      if (!K.EnsureParagraphAt(S, null)[0] || !K.EnsureParagraphAt(E, null)[0]) return false;
      var SE = scope(S), EE = scope(E);
      if (!SE || !EE) return false;
      var FS = fontAt(SE), FE = fontAt(EE), PS = K.GetParaElement(true, SE), PE = K.GetParaElement(true, EE);
      var R3 = clone(ns), f;
      if (PtrEqual(S, E)) {
        if (FS && FS === lastFontInsert) {
          if (hasContent(FS)) {
            if (same(currentFontStyle(SE), ns)) moveAdj(S, FS, 'ae');
            else { f = insertAtPointer(S, fontFromRecord(ns)); moveAdj(S, f, 'ab'); lastFontInsert = f; }
            K.MoveCaret(S);
          } else {
            ReduceFontElement(lastFontInsert, R3);
            if (lastFontInsert.isConnected) K.MoveCaret(at(lastFontInsert, 'ab')); else lastFontInsert = null;
          }
          return true;
        }
        if (lastFontInsert && lastFontInsert.isConnected && !lastFontInsert.textContent) unwrap(lastFontInsert);
        f = insertAtPointer(S, fontFromRecord(R3));
        lastFontInsert = f;
        if (FS) SplitFontAround(FS, f, R3);
        K.MoveCaret(at(f, 'ab'));
        return true;
      }
      lastFontInsert = null;
      if (PS === PE && FS === FE) {
        var rec = FS ? overlay(currentFontStyle(SE), R3) : ns;
        f = wrapBetween(S, E, fontFromRecord(rec));
        if (FS) SplitFontAround(FS, f, R3); else CleanNestedFonts(f, R3);
        DeleteObsoleteFontTags();
        selectAround(f);
        return true;
      }
      var first = null, last = null;
      if (FS) {
        wrapInClone(FS, at(FS, 'ab'), copy(S));
        var headEnd = at(FS, 'be');
        if (PtrLeftOf(S, headEnd)) {
          f = wrapBetween(copy(S), headEnd, fontWithStyle(FS, R3));
          moveAdj(S, f, 'ae'); first = f;
        }
        unwrap(FS); R3 = clone(ns);
      }
      if (FE) {
        wrapInClone(FE, copy(E), at(FE, 'be'));
        var tailStart = at(FE, 'ab');
        if (PtrLeftOf(tailStart, E)) {
          f = wrapBetween(tailStart, copy(E), fontWithStyle(FE, R3));
          CleanNestedFonts(f, R3);
          moveAdj(E, f, 'bb'); last = f;
        }
        unwrap(FE); R3 = clone(ns);
      }
      var part = function (s, e) {
        if (!PtrLeftOf(s, e)) return;
        var font = wrapBetween(s, e, fontFromRecord(ns));
        CleanNestedFonts(font, R3);
        first = first || font; last = font;
      };
      if (PS === PE) part(copy(S), copy(E));
      else {
        part(copy(S), at(PS, 'be'));
        var cur = at(PS, 'ae'), P;
        while ((P = nextParagraph(cur, E)) && P !== PE) {
          part(at(P, 'ab'), at(P, 'be'));
          moveAdj(cur, P, 'ae');
        }
        part(at(PE, 'ab'), copy(E));
      }
      DeleteObsoleteFontTags();
      if (first && first.isConnected && last && last.isConnected) K.setSelection(at(first, 'ab'), at(last, 'be'));
      return true;
    } finally { untrack(S, E); }
  }
  // The next P or PRE that starts between Cur and E; Cur moves along.
  function nextParagraph(cur, e) {
    for (;;) {
      var found = K.NextElementStart(cur, e);
      if (!found) return null;
      var p = K.GetParaElement(true, found);
      if (p) return p;
    }
  }
  function fontWithStyle(font, r3) { return fontFromRecord(overlay(fromStyle(font.style), r3)); }
  function selectAround(f) { if (f && f.isConnected) K.setSelection(at(f, 'ab'), at(f, 'be')); }
  // Typing right after a caret was put into an empty FONT goes into it: the engine types nothing at a
  // position inside an empty inline element (no input event comes), so the letter is put there here.
  document.addEventListener('keypress', function (ev) {
    var f = lastFontInsert;
    if (!K.isEditing() || ev.defaultPrevented || ev.ctrlKey || ev.altKey || ev.metaKey || !ev.key || ev.key.length !== 1) return;
    if (!f || !f.isConnected || f.textContent) return;
    var c = K.caretPointer();
    if (!PtrEqual(c, at(f, 'ab')) && !PtrEqual(c, at(f, 'bb')) && !PtrEqual(c, at(f, 'ae'))) return;
    ev.preventDefault();
    var t = document.createTextNode(ev.key);
    f.appendChild(t);
    K.MoveCaret(mk(t, t.length));
  }, true);

  // ---- old markup ----------------------------------------------------------------------------------
  function ChangeElementToOtherTag(e, tagName, css) {
    var n = null;
    if (hasContent(e)) {
      n = document.createElement(tagName);
      if (css) n.style.cssText = css;
      wrapBetween(at(e, 'ab'), at(e, 'be'), n);
    }
    unwrap(e);
    return n;
  }
  var Phrase = { STRONG: ['fontWeight', 'bold', 'font-weight:bold;'], EM: ['fontStyle', 'italic', 'font-style:italic;'],
                 VAR: ['fontStyle', 'italic', 'font-style:italic;'], CITE: ['fontStyle', 'italic', 'font-style:italic;'],
                 DFN: ['fontStyle', 'italic', 'font-style:italic;'],
                 CODE: ['fontFamily', 'monospace', 'font-family:monospace;'],
                 SAMP: ['fontFamily', 'monospace', 'font-family:monospace;'],
                 KBD: ['fontFamily', 'monospace', 'font-family:monospace;'] };
  var FontAttrs = [['color', 'color'], ['face', 'fontFamily'], ['size', 'fontSize']];
  function ChangeObsoleteTags() {
    var s = track(at(body(), 'ab')), end = track(at(body(), 'be')), R = null;
    try {
      while (PtrLeftOf(s, end)) {
        var E = K.NextElementStart(s, end);
        if (!E) break;
        var sole = !!R && R.textContent === E.textContent && PtrEqual(at(R, 'ab'), at(E, 'bb')) &&
                   PtrEqual(at(R, 'be'), at(E, 'ae'));
        var t = tag(E), ph = Phrase[t];
        if (ph) {
          if (sole) { R.style[ph[0]] = ph[1]; unwrap(E); }
          else R = ChangeElementToOtherTag(E, 'FONT', ph[2]);
        } else if (t === 'FONT' && !E.style.cssText) {
          var target = sole ? R : E;
          FontAttrs.forEach(function (a) {
            var v = E.getAttribute(a[0]);
            if (!v) return;
            // An attribute size is kept as written; the engine takes only lengths, so a bare number is pixels.
            target.style[a[1]] = v;
            if (a[0] === 'size' && !target.style[a[1]]) target.style.setProperty('font-size', v + 'px');
            if (!sole) E.removeAttribute(a[0]);
          });
          if (sole) unwrap(E); else R = E;
        } else R = null;
        if (R) E = R;
        if (!E.isConnected) break;
        moveAdj(s, E, 'ab');
      }
    } finally { untrack(s, end); }
  }
  var formatStats = { changeMs: 0, cleanupMs: 0, nestedMs: 0 };

  function DeleteObsoleteFontTags() {
    var t0 = performance.now();
    try { deleteObsoleteFonts(); } finally { formatStats.cleanupMs = performance.now() - t0; }
  }
  // The element's markup is blank: no elements or comments, text of control characters and spaces only.
  function blankMarkup(e) {
    for (var n = e.firstChild; n; n = n.nextSibling)
      if (n.nodeType !== 3 || trimmed(n.data)) return false;
    return true;
  }
  function deleteObsoleteFonts() {
    var fonts = all('FONT');
    for (var i = fonts.length - 1; i >= 0; --i) {
      var F = fonts[i];
      if (!F.isConnected) continue;
      if (!F.style.length) { unwrap(F); continue; }
      if (F.style.backgroundColor && !F.style.textDecorationLine.replace('none', '') && blankMarkup(F)) { unwrap(F); continue; }
      var P = F.parentElement;
      if (tag(P) === 'FONT' && ((P.firstChild === F && P.lastChild === F) || P.textContent === F.textContent)) {
        if (F.style.cssText !== P.style.cssText)
          FontProps.forEach(function (name) { var v = F.style.getPropertyValue(cssName(name)); if (v) P.style.setProperty(cssName(name), v); });
        unwrap(F);
      }
    }
  }

  // ---- formatting summary, for the commands --------------------------------------------------------
  // The chain at the selection start and the inline styles of the FONTs that start inside the selection.
  function FontSummaryTexts() {
    if (K.selType() === 'Control') return null;
    var r = K.textRange();
    if (!r) return null;
    var s = mk(r.startContainer, r.startOffset), e = mk(r.endContainer, r.endOffset), fonts = [];
    var startScope = scope(s);
    var walk = copy(s);
    while (PtrLeftOf(walk, e)) {
      var x = K.NextElementStart(walk, e);
      if (!x) break;
      if (tag(x) === 'FONT') fonts.push(K.styleMap(x.style));
    }
    return { start: K.ref(startScope).id, fonts: fonts, length: r.toString().length };
  }

  // ---- structural edits ----------------------------------------------------------------------------
  function SplitOuterElement(e, p) {
    p = p || K.caretPointer();
    track(p);
    try {
      var a = K.CreateClonedElement(e), b = K.CreateClonedElement(e);
      var mid = copy(p);
      wrapBetween(at(e, 'ab'), copy(mid), a);
      wrapBetween(at(a, 'ae'), at(e, 'be'), b);
      unwrap(e);
      if (!a.childNodes.length) a.remove();
      moveAdj(p, b, 'bb');
      return b;
    } finally { untrack(p); }
  }
  function SplitScopedElements(p) {
    var s = scope(p), para = GetElementType('P', s);
    if (!para) return;
    for (var e = s; e; ) {
      var up = e === para ? null : e.parentElement;
      SplitOuterElement(e, p);
      e = up;
    }
  }
  function SplitParaElement(para, p) {
    track(p);
    try {
      var second = SplitOuterElement(para, p);
      moveAdj(p, second, 'bb');
      return second;
    } finally { untrack(p); }
  }
  function SetSelOuterHTML(text, isHtml) {
    if (K.selType() === 'Control') { insertAtCaret(text, isHtml); return; }
    var r = K.textRange();
    if (!r) return;
    r.deleteContents();
    var parent = scope(mk(r.startContainer, r.startOffset));
    while (tag(parent) === 'FONT' && !trimmed(parent.textContent)) { var up = parent.parentElement; K.DeleteElement(parent, false); parent = up; }
    var p = K.caretPointer();
    if (tag(parent) === 'FONT') { SplitOuterElement(parent, p); }
    insertAt(p, text, isHtml);
  }
  function insertAt(p, text, isHtml) {
    var range = document.createRange(), q = norm(p);
    range.setStart(q[0], q[1]); range.collapse(true);
    if (isHtml) pasteHtml(range, text);
    else { var t = document.createTextNode(text); insertAtPointer(p, t); K.MoveCaret(mk(t, t.length)); return; }
    K.MoveCaret(mk(range.endContainer, range.endOffset));
  }
  function insertAtCaret(text, isHtml) { insertAt(K.caretPointer(), text, isHtml); }
  function RemoveSpanTag() {
    if (K.selType() === 'Control') return;
    var sel = K.GetSelection(), S = track(sel[0]), E = track(sel[1]), collapsed = PtrEqual(S, E);
    try {
      var spans = function (p) { var list = []; for (var x = GetElementType('SPAN', scope(p)); x; x = K.FindParentElement(x, 'SPAN')) list.push(x); return list; };
      var startSpans = spans(S), endSpans = spans(E);
      startSpans.forEach(function (sp) {
        if (PtrLeftOf(at(sp, 'ab'), S)) wrapBetween(at(sp, 'ab'), copy(S), K.CreateClonedElement(sp));
        if (PtrLeftOf(E, at(sp, 'be')) && endSpans.indexOf(sp) >= 0) {
          wrapBetween(copy(E), at(sp, 'be'), K.CreateClonedElement(sp));
          endSpans.splice(endSpans.indexOf(sp), 1);
        }
        unwrap(sp);
      });
      endSpans.forEach(function (sp) {
        if (!sp.isConnected) return;
        if (PtrLeftOf(E, at(sp, 'be'))) wrapBetween(copy(E), at(sp, 'be'), K.CreateClonedElement(sp));
        unwrap(sp);
      });
      if (!collapsed) all('SPAN').forEach(function (sp) { if (!PtrLeftOf(at(sp, 'bb'), S) && !PtrRightOf(at(sp, 'ae'), E)) unwrap(sp); });
      K.setSelection(S, E);
    } finally { untrack(S, E); }
  }
  function copyAttrs(from, to, names) { names.forEach(function (n) { if (from[n] !== undefined && from[n] !== '') to[n] = from[n]; }); }
  function SplitTable(table, index) {
    var n = document.createElement('TABLE');
    ['border', 'width', 'cellSpacing', 'cellPadding'].forEach(function (a) { var v = table.getAttribute(a); if (v !== null) n.setAttribute(a, v); });
    table.parentNode.insertBefore(n, table.nextSibling);
    for (var i = index; i < table.rows.length; ++i) {
      var row = table.rows[i], nr = n.insertRow(-1);
      copyAttrs(row, nr, ['align', 'vAlign']);
      for (var c = 0; c < row.cells.length; ++c) {
        var cell = row.cells[c], nc = nr.insertCell(-1);
        copyAttrs(cell, nc, ['align', 'vAlign', 'width', 'height']);
        if (cell.rowSpan !== 1) nc.rowSpan = cell.rowSpan;
        if (cell.colSpan !== 1) nc.colSpan = cell.colSpan;
        if (cell.noWrap) nc.noWrap = true;
        if (table.className) nc.className = table.className;
        nc.innerHTML = cell.innerHTML;
      }
    }
    for (var j = table.rows.length - 1; j >= index; --j) table.deleteRow(j);
    if (table.className) n.className = table.className;
    K.MoveCaretToElement(n, null, false);
    if (K.opts.autoZeroBorders) K.AddZeroBorderTable(n);
    return n;
  }
  // Neighbouring lists of one class become one; the selection is kept.
  function MergeLists(paraIds) {
    var sel = K.GetSelection(), S = track(sel[0]), E = track(sel[1]);
    try {
      var paras = paraIds.map(K.el).filter(function (p) { return p && p.isConnected; });
      if (!paras.length) return;
      var olOf = function (p) { return GetElementType('OL', p); };
      var liOf = function (p) { return GetElementType('LI', p); };
      var mergeable = function (a, b) { return !!a && !!b && tag(a) === 'OL' && tag(b) === 'OL' && a !== b && a.className === b.className; };
      var move = function (li, list) { keepPointers(function () { list.appendChild(li); }); };
      var current = olOf(paras[0]);
      if (current && mergeable(current.previousElementSibling, current)) {
        var prev = current.previousElementSibling;
        move(liOf(paras[0]), prev);
        if (!current.children.length) current.remove(); else keepPointers(function () { while (current.firstChild) prev.appendChild(current.firstChild); current.remove(); });
        current = prev;
      }
      for (var i = 1; i < paras.length; ++i) {
        var list = olOf(paras[i]);
        if (!list) { current = null; continue; }
        if (!current) { current = list; continue; }
        if (mergeable(current, list)) { move(liOf(paras[i]), current); if (!list.innerHTML) list.remove(); }
      }
      if (current) {
        var next = current.nextElementSibling;
        if (mergeable(current, next)) keepPointers(function () { while (next.firstChild) current.appendChild(next.firstChild); next.remove(); });
      }
      K.setSelection(S, E);
    } finally { untrack(S, E); }
  }
  function ChangeElementTag(e, tagName) {
    var n = document.createElement(tagName);
    for (var i = 0; i < e.attributes.length; ++i) n.setAttribute(e.attributes[i].name, e.attributes[i].value);
    keepPointers(function () { while (e.firstChild) n.appendChild(e.firstChild); e.parentNode.replaceChild(n, e); });
    return n;
  }
  function UpdateUnknownLinks(type, name, number) {
    var changed = false;
    all('A').forEach(function (a) {
      var href = a.getAttribute('href') || '', s = href.indexOf('\u00B6['), e = href.indexOf(']\u00B6', s + 2);
      if (s < 0 || e < 0) return;
      var code = href.substring(s + 2, e);
      if (code.charAt(0) !== type || code.charAt(1) === '#' || code.substring(1).toLowerCase() !== name.toLowerCase()) return;
      a.setAttribute('href', '\u00B6[' + type + '#' + number + ']\u00B6');
      changed = true;
    });
    return changed;
  }
  function RenameStyle(oldName, newName) {
    var lower = oldName.toLowerCase(), sheets = Array.prototype.slice.call(document.styleSheets);
    for (var i = 0; i < sheets.length; ++i) {
      var rules; try { rules = sheets[i].cssRules; } catch (x) { continue; }
      for (var j = 0; j < rules.length; ++j)
        if (rules[j].selectorText !== undefined && rules[j].selectorText.toLowerCase() === lower) { rules[j].selectorText = newName; return true; }
    }
    return false;
  }
  function SetInnerHtml(e, html) { var r = document.createRange(); r.selectNodeContents(e); pasteHtml(r, html); }

  K.formatting = true;
  K.track = track; K.untrack = untrack; K.keepPointers = keepPointers; K.unwrap = unwrap; K.wrapBetween = wrapBetween;
  K.boundary = boundary; K.newElement = newElement; K.insertAtPointer = insertAtPointer; K.pasteHtml = pasteHtml;
  K.trimmed = trimmed; K.fontFromRecord = fontFromRecord; K.fontFromCss = fontFromCss; K.request = request;
  K.SplitOuterElement = SplitOuterElement; K.SplitScopedElements = SplitScopedElements; K.ChangeFontStyles = ChangeFontStyles;
  K.ChangeElementTag = ChangeElementTag; K.insertAtCaret = insertAtCaret;
  K.lastFont = function () { return lastFontInsert; };

  var E = window.ttxEdit, el = K.el, P = function (id) { return K.ptr(id); };
  function ids(list) { return list.map(function (x) { return x ? K.ref(x) : null; }); }
  var api = {
    // the record twin, for the case table that checks it against C++
    recordOfStyle: function (css) { var d = document.createElement('FONT'); d.style.cssText = css; return fromStyle(d.style); },
    styleMapOfCss: function (css) { var d = document.createElement('FONT'); d.style.cssText = css; return K.styleMap(d.style); },
    styleOfRecord: function (map) { var d = document.createElement('FONT'); toStyle(request(map), d.style); return K.styleMap(d.style); },
    changeFontStyles: function (map) { return ChangeFontStyles(request(map)); },
    formatStats: function () { return formatStats; },
    changeObsoleteTags: ChangeObsoleteTags,
    deleteObsoleteFontTags: DeleteObsoleteFontTags,
    fontSummary: FontSummaryTexts,
    lastFontInsert: function () { return K.ref(lastFontInsert && lastFontInsert.isConnected ? lastFontInsert : null); },
    changeElementToOtherTag: function (id, t, css) { return K.ref(ChangeElementToOtherTag(el(id), t, css)); },
    setFontName: function (name) { return document.execCommand('fontName', false, name); },
    undo: function () { return document.execCommand('undo'); },
    redo: function () { return document.execCommand('redo'); },
    setSelOuterHtml: SetSelOuterHTML,
    removeSpanTag: RemoveSpanTag,
    splitOuterElement: function (id, p) { return K.ref(SplitOuterElement(el(id), p ? P(p) : null)); },
    splitScopedElements: function (p) { SplitScopedElements(P(p)); },
    splitParaElement: function (id, p) { return K.ref(SplitParaElement(el(id), P(p))); },
    splitTable: function (id, index) { return K.ref(SplitTable(el(id), index)); },
    mergeLists: MergeLists,
    changeElementTag: function (id, t) { return K.ref(ChangeElementTag(el(id), t)); },
    preParas: function () { return ids(all('*').filter(function (e) { return tag(e) === 'P' || tag(e) === 'PRE'; })).map(function (r, i, list) { return r; }); },
    whiteSpaceOf: function (idList) { return idList.map(function (id) { var e = el(id); return e ? e.style.whiteSpace || '' : ''; }); },
    updateUnknownLinks: UpdateUnknownLinks,
    renameStyle: RenameStyle,
    setInnerHtml: function (id, html) { SetInnerHtml(el(id), html); },
    setSelectionElement: function (id) { var e = el(id); if (e) K.setSelection(at(e, 'ab'), at(e, 'be')); },
    test1: function () {
      if (K.selType() === 'Control') return null;
      var s = K.GetSelection(), f = document.createElement('FONT');
      f.style.fontSize = '14pt'; f.style.color = '#00ff00'; f.style.fontFamily = 'Times New Roman';
      return K.ref(wrapBetween(s[0], s[1], f));
    },
    // The page's text as it stands, without the edit layer's overlay, with the doctype it had.
    pageText: function () {
      var root = document.documentElement.cloneNode(true);
      Array.prototype.slice.call(root.children).forEach(function (c) { if (tag(c) !== 'HEAD' && tag(c) !== 'BODY') c.remove(); });
      var d = document.doctype;
      return (d ? '<!DOCTYPE ' + d.name + (d.publicId ? ' PUBLIC "' + d.publicId + '"' : '') + (d.systemId ? ' "' + d.systemId + '"' : '') + '>' : '') + root.outerHTML;
    },
    // body text offsets of the selection, for undo
    selectionOffsets: function () {
      var s = K.GetSelection(), r = document.createRange(), a = norm(s[0]), b = norm(s[1]);
      r.setStart(body(), 0); r.setEnd(a[0], a[1]);
      var start = r.toString().length;
      r.setEnd(b[0], b[1]);
      return [start, r.toString().length - start];
    },
    selectOffsets: function (start, length) {
      var w = document.createTreeWalker(body(), NodeFilter.SHOW_TEXT), pos = 0, s = null, e = null, n;
      while ((n = w.nextNode())) {
        if (!s && start <= pos + n.length) s = mk(n, start - pos);
        if (s && start + length <= pos + n.length) { e = mk(n, start + length - pos); break; }
        pos += n.length;
      }
      s = s || at(body(), 'be'); e = e || s;
      K.setSelection(s, e);
    }
  };
  for (var k in api) E[k] = api[k];
})();
