// Inserts of the edit layer: elements at the caret, around the selection or between pointers; links,
// buttons, objects, rules, paragraphs, spans, targets, text; tables, their rows and cells; indentation.
(function () {
  'use strict';
  var K = window.ttxEditKit;
  if (!K || !K.formatting || K.inserting) return;
  var tag = K.tag, all = K.all, body = K.body, at = K.at, mk = K.mk, moveAdj = K.moveAdj, copy = K.copy;
  var scope = K.scope, PtrEqual = K.PtrEqual, PtrLeftOf = K.PtrLeftOf, GetElementType = K.GetElementType;
  var el = K.el, ref = K.ref, P = function (id) { return K.ptr(id); };

  function cancelResize(e) { K.attach(e, 'resizecancel'); }
  function InsertElementBetween(tagName, s, e, attrs) {
    var n = K.newElement(tagName, attrs);
    if (PtrEqual(s, e)) return K.insertAtPointer(s, n);
    return K.wrapBetween(s, e, n);
  }
  function selectionEnds() { var s = K.GetSelection(); return [s[0], s[1]]; }
  function InsertAnchorElement(className, href) {
    var sel = selectionEnds(), S = K.track(sel[0]), E = K.track(sel[1]);
    try {
      var X = scope(S), Y = scope(E), from, to;
      if (X === Y) { from = copy(S); to = copy(E); }
      else {
        if (tag(X) === 'P') from = copy(S);
        else if (PtrEqual(S, at(X, 'ab'))) from = at(X, 'bb');
        else { K.SplitOuterElement(X, S); from = copy(S); }
        if (tag(Y) === 'P') to = copy(E);
        else if (PtrEqual(E, at(Y, 'be'))) to = at(Y, 'ae');
        else { K.SplitOuterElement(Y, E); to = copy(E); }
      }
      var a = InsertElementBetween('A', from, to, '');
      a.className = className;
      a.setAttribute('href', href);
      return a;
    } finally { K.untrack(S, E); }
  }
  function InsertButtonElement(attrs, content) {
    var sel = selectionEnds(), b = InsertElementBetween('BUTTON', sel[0], sel[1], attrs);
    b.innerHTML = content;
    b.setAttribute('contenteditable', 'false');
    cancelResize(b);
    b.insertAdjacentHTML('beforebegin', '&nbsp;');
    return b;
  }
  function InsertObjectElement(attrs, params, id) {
    var range = document.createRange();
    if (K.selType() === 'Control') {
      var c = K.GetCurrentElement();
      range.setStartBefore(c); range.setEndAfter(c);
      K.pasteHtml(range, '<OBJECT ' + attrs + '>' + params + '</OBJECT>');
    } else {
      var sel = selectionEnds(), a = K.norm(sel[0]), b = K.norm(sel[1]);
      range.setStart(a[0], a[1]); range.setEnd(b[0], b[1]);
      K.pasteHtml(range, '&nbsp;<OBJECT ' + attrs + '>' + params + '</OBJECT>');
    }
    var o = document.getElementById(id);
    if (!o) return null;
    K.attach(o, 'dblclick'); cancelResize(o);
    K.MoveCaretToElement(o, 'ae', true);
    return o;
  }
  function InsertHRElement(attrs) {
    var p = K.track(K.caretPointer());
    try {
      if (K.GetParaElement(false, scope(p))) K.SplitScopedElements(p);
      var hr = K.insertAtPointer(p, K.newElement('HR', attrs));
      cancelResize(hr);
      return hr;
    } finally { K.untrack(p); }
  }
  function InsertParaTag(e, after) {
    var p = document.createElement('P');
    e.parentNode.insertBefore(p, after ? e.nextSibling : e);
    K.MoveCaretToElement(p, null, true);
    return p;
  }
  var lastSpanInsert = null;
  function InsertSpanTag(className) {
    if (K.selType() === 'Control') return;
    var sel = selectionEnds(), S = K.track(sel[0]), E = K.track(sel[1]);
    try {
      var X = scope(S), Y = scope(E);
      if (!X || !Y) return;
      var P1 = K.GetParaElement(false, X), P2 = K.GetParaElement(false, Y);
      while (!P2 && PtrLeftOf(S, E)) {
        var st = K.step(E, -1);
        if (st.ctx === 'none') break;
        P2 = K.GetParaElement(false, scope(E));
      }
      var A = GetElementType('SPAN', X);
      var span = function (s, e) { if (!PtrEqual(s, e)) K.wrapBetween(s, e, newSpan(className)); };
      if (PtrEqual(S, E)) {
        if (A && A === lastSpanInsert) { A.className = className; return; }
        if (lastSpanInsert && lastSpanInsert.isConnected && !lastSpanInsert.textContent) K.unwrap(lastSpanInsert);
        lastSpanInsert = K.insertAtPointer(S, newSpan(className));
        K.MoveCaret(at(lastSpanInsert, 'ab'));
        return;
      }
      if (P1 === P2 && A) {
        if (GetElementType('SPAN', Y) === A) A.className = className;
        else if (A.className !== className) span(copy(S), copy(E));
        return;
      }
      if (P1 === P2 || !P1 || !P2) { span(copy(S), copy(E)); return; }
      var start = copy(S), cur = P1;
      while (cur && cur !== P2) {
        span(start, at(cur, 'be'));
        var from = at(cur, 'ae');
        cur = K.NextElementOfType(from, E, 'P');
        if (cur) start = at(cur, 'ab');
      }
      span(at(P2, 'ab'), copy(E));
    } finally { K.untrack(S, E); }
  }
  function newSpan(cls) { var s = document.createElement('SPAN'); s.className = cls; return s; }
  function InsertTarget(attrs) {
    var a = InsertElementBetween('A', K.caretPointer(), K.caretPointer(), attrs);
    if (K.opts.autoTargets) K.PrepareTargets();
    return a;
  }
  function InsertNewFontFamily(s, e, family, currentStyle) {
    K.track(s); K.track(e);
    try {
      K.MoveCaret(copy(e));
      var F = GetElementType('FONT', scope(e));
      var N = K.fontFromCss(currentStyle || !F ? currentStyle : F.style.cssText);
      N.style.fontFamily = family;
      K.wrapBetween(s, e, N);
      if (F) {
        if (PtrLeftOf(at(F, 'ab'), at(N, 'bb'))) K.wrapBetween(at(F, 'ab'), at(N, 'bb'), K.fontFromCss(currentStyle));
        if (PtrLeftOf(at(N, 'ae'), at(F, 'be'))) K.wrapBetween(at(N, 'ae'), at(F, 'be'), K.fontFromCss(currentStyle));
        K.unwrap(F);
      }
      return N;
    } finally { K.untrack(s, e); }
  }
  function InsertText(text, p) {
    var t = document.createTextNode(text);
    K.insertAtPointer(p || K.caretPointer(), t);
    K.MoveCaret(mk(t, t.length));
    return t;
  }
  function GetInsertPos() {
    var C = K.caretPointer(), Q = K.GetParaElement(false, scope(C));
    if (!Q) return copy(C);
    if (!K.trimmed(Q.textContent)) {
      var before = at(Q, 'bb');
      K.DeleteElement(Q, true);
      Q.remove();
      return before;
    }
    var R = copy(C);
    while (tag(scope(R)) !== 'P') moveAdj(R, scope(R), 'bb');
    if (PtrEqual(R, at(Q, 'ab'))) return at(Q, 'bb');
    R = copy(C);
    while (tag(scope(R)) !== 'P') moveAdj(R, scope(R), 'ae');
    if (PtrEqual(R, at(Q, 'be'))) return at(Q, 'ae');
    K.track(C);
    try { K.SplitScopedElements(C); return copy(C); } finally { K.untrack(C); }
  }
  function InsertTable(rows, cols) {
    if (cols < 1) return false;
    var widths = [], i;
    for (i = 0; i < cols; ++i) widths.push(Math.floor(100 / cols) + (i >= cols - 100 % cols ? 1 : 0));
    var L = K.GetSelectedElements('P');
    var pos = L.length ? at(L[0], 'bb') : GetInsertPos();
    var table = K.insertAtPointer(pos, K.newElement('TABLE', 'border="0" width="100%" cellspacing="0" cellpadding="2"'));
    var n = Math.max(rows, L.length);
    for (var r = 0; r < n; ++r) {
      var row = table.insertRow(-1);
      for (var c = 0; c < cols; ++c) {
        var cell = row.insertCell(-1);
        cell.setAttribute('width', widths[c] + '%');
        cell.vAlign = 'top';
        cell.innerHTML = c === 0 && r < L.length ? L[r].outerHTML : '<p>&nbsp;</p>';
      }
    }
    L.forEach(function (p) { p.remove(); });
    K.MoveCaretToElement(table, null, true);
    if (K.opts.autoZeroBorders) K.AddZeroBorderTable(table);
    return true;
  }
  function copySpans(from, cell) {
    if (from.rowSpan !== 1) cell.rowSpan = from.rowSpan;
    if (from.colSpan !== 1) cell.colSpan = from.colSpan;
  }
  var CellCopies = ['align', 'vAlign', 'bgColor', 'noWrap', 'background', 'borderColor', 'borderColorLight',
                    'borderColorDark', 'width', 'height'];
  function InitNewCell(cell, from, text) {
    if (from) {
      copySpans(from, cell);
      CellCopies.forEach(function (a) { var v = from.getAttribute(a); if (v !== null) cell.setAttribute(a, v); });
      if (from.className) cell.className = from.className;
      if (from.style.cssText) cell.style.cssText = from.style.cssText;
    }
    cell.innerHTML = text || '<p>&nbsp;</p>';
    if (K.opts.autoZeroBorders) K.attach(cell, 'table');
  }
  function InsertTableRow(table, index) {
    var model = index === -1 ? table.rows[table.rows.length - 1] : table.rows[index];
    var row = table.insertRow(index);
    if (!model) return row;
    for (var i = 0; i < model.cells.length; ++i) InitNewCell(row.insertCell(-1), model.cells[i], '');
    return row;
  }
  function CombineTables(t1, t2) {
    for (var r = 0; r < t2.rows.length; ++r) {
      var src = t2.rows[r], row = t1.insertRow(-1);
      ['align', 'vAlign'].forEach(function (a) { var v = src.getAttribute(a); if (v !== null) row.setAttribute(a, v); });
      for (var c = 0; c < src.cells.length; ++c) {
        var sc = src.cells[c], cell = row.insertCell(-1);
        copySpans(sc, cell);
        ['align', 'vAlign', 'noWrap', 'width', 'height'].forEach(function (a) { var v = sc.getAttribute(a); if (v !== null) cell.setAttribute(a, v); });
        if (t1.className) cell.className = t1.className;
        cell.innerHTML = sc.innerHTML;
      }
    }
    K.MoveCaretToElement(t1, null, true);
    K.DeleteTable(t2);
  }
  function ChangeTableToText(table) {
    K.MoveCaretToPtr(at(table, 'bb'), true);
    for (var r = 0; r < table.rows.length; ++r)
      for (var c = 0; c < table.rows[r].cells.length; ++c) {
        var html = table.rows[r].cells[c].innerHTML;
        if (html.toUpperCase().indexOf('</P>') < 0) continue;
        var range = document.createRange();
        range.setStartBefore(table); range.collapse(true);
        K.pasteHtml(range, html);
      }
    K.DeleteTable(table);
  }
  // Margins and the paddings of the lists the paragraphs are in, for the indentation C++ works out.
  function IndentInfo(idList) {
    return idList.map(function (id) {
      var p = el(id), ol = p && GetElementType('OL', p);
      return p ? { margin: p.style.marginLeft || '', ol: ol ? ref(ol).id : 0, padding: ol ? ol.style.paddingLeft || '' : '' } : null;
    });
  }

  K.inserting = true;
  K.InsertText = InsertText; K.InsertParaTag = InsertParaTag; K.InsertTableRow = InsertTableRow;

  var E = window.ttxEdit, api = {
    insertElement: function (t, s, e, attrs) { return ref(InsertElementBetween(t, s ? P(s) : K.caretPointer(), e ? P(e) : K.caretPointer(), attrs)); },
    insertElementAround: function (id) { var s = selectionEnds(), n = el(id); return ref(PtrEqual(s[0], s[1]) ? K.insertAtPointer(s[0], n) : K.wrapBetween(s[0], s[1], n)); },
    insertElementAdj: function (id, startId, startAdj, endId, endAdj) { var n = el(id), s = at(el(startId), startAdj), e = at(el(endId), endAdj); return ref(PtrEqual(s, e) ? K.insertAtPointer(s, n) : K.wrapBetween(s, e, n)); },
    insertElementInto: function (id, outerId) { var o = el(outerId); return ref(K.wrapBetween(at(o, 'ab'), at(o, 'be'), el(id))); },
    removeElement: function (id) { K.unwrap(el(id)); },
    insertAnchorElement: function (c, h) { return ref(InsertAnchorElement(c, h)); },
    insertButtonElement: function (a, c) { return ref(InsertButtonElement(a, c)); },
    insertObjectElement: function (a, p, id) { return ref(InsertObjectElement(a, p, id)); },
    insertHRElement: function (a) { return ref(InsertHRElement(a)); },
    insertParaTag: function (id, after) { return ref(InsertParaTag(el(id), after)); },
    insertSpanTag: InsertSpanTag,
    insertTarget: function (a) { return ref(InsertTarget(a)); },
    insertFontElement: function (s, e, css, map) { return ref(K.wrapBetween(P(s), P(e), map ? K.fontFromRecord(K.request(map)) : K.fontFromCss(css))); },
    insertNewFontFamily: function (s, e, f, c) { return ref(InsertNewFontFamily(P(s), P(e), f, c)); },
    insertText: function (text, p) { InsertText(text, p ? P(p) : null); },
    insertInRange: function (text) { var r = K.textRange(); InsertText(text, r ? mk(r.endContainer, r.endOffset) : null); },
    getInsertPos: function () { return K.keep(GetInsertPos()); },
    insertTable: InsertTable,
    insertTableRow: function (id, index) { InsertTableRow(el(id), index); },
    initNewCell: function (id, fromId, text) { InitNewCell(el(id), el(fromId), text); },
    initNewCellSized: function (id, w, h, text) { var c = el(id); c.setAttribute('width', w); c.setAttribute('height', h); InitNewCell(c, null, text); },
    combineTables: function (a, b) { CombineTables(el(a), el(b)); },
    changeTableToText: function (id) { ChangeTableToText(el(id)); },
    indentInfo: IndentInfo,
    setMargins: function (list) { list.forEach(function (x) { var e = el(x[0]); if (e) e.style[x[1]] = x[2]; }); },
    pasteHtml: function (html) { var r = K.textRange(); if (r) K.pasteHtml(r, html); }
  };
  for (var k in api) E[k] = api[k];
})();
