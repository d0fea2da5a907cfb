// Typing rules of the edit layer: text goes only into paragraphs, Enter and Backspace leave none outside
// one, arrows jump over what takes no caret, Tab moves through table cells and never leaves the page, and
// bold, italic and underline go to the control's own formatting.
(function () {
  'use strict';
  var K = window.ttxEditKit;
  if (!K || !K.inserting || K.keys) return;
  var tag = K.tag, at = K.at, copy = K.copy, scope = K.scope, GetElementType = K.GetElementType;
  var isPara = function (e) { return tag(e) === 'P' || tag(e) === 'PRE'; };
  var paraAt = function (e) { return K.GetParaElement(true, e); };
  var stats = { keys: 0 };

  function caretInPara() { return paraAt(scope(K.caretPointer())); }
  // Backspace in an empty list item ends the list there: the item goes, a paragraph follows the list.
  function backspace(ev) {
    var li = GetElementType('LI', scope(K.caretPointer()));
    if (li && !K.trimmed(li.innerText || '')) {
      var list = li.parentElement;
      li.innerHTML = '';
      li.remove();
      var p = document.createElement('P');
      list.parentNode.insertBefore(p, list.nextSibling);
      // A list left without items is no list any more.
      if (!list.children.length) list.remove();
      K.MoveCaret(at(p, 'be'));
      ev.preventDefault();
      return;
    }
    if (!caretInPara()) {
      var probe = K.caretPointer(), st = K.step(probe, 1);
      if (st.ctx === 'enter' && isPara(st.el)) K.MoveCaret(at(st.el, 'ab'));
    }
  }
  // Arrow jumps: from a paragraph's edge to the next paragraph, over elements that take no caret.
  function jump(dir) {
    var p = K.caretPointer(), st = K.step(p, dir);
    if (st.ctx !== 'exit' || !isPara(st.el)) return false;
    for (;;) {
      // What takes no caret is passed whole; the step behind it tells what was reached (a rule has no
      // scope, so its own step is no entering).
      st = K.SkipNonEditableStep(K.step(p, dir), p, dir);
      if (st.ctx === 'none') return true;
      var e = st.el;
      if (e && st.ctx === 'enter' && isPara(e)) { K.MoveCaret(at(e, dir > 0 ? 'ab' : 'be')); return true; }
      if (!e && st.ctx !== 'text') return false;
    }
  }
  function newParaAfter(ref) { var p = document.createElement('P'); ref.parentNode.insertBefore(p, ref.nextSibling); return p; }
  function enter(ev) {
    var cur = K.GetCurrentElement();
    if (tag(cur) === 'DIV' && K.selType() === 'Control' && K.editableOf(cur) === 'true') {
      K.InsertParaTag(cur, false); ev.preventDefault(); return;
    }
    if (K.InSectionFrame(cur)) { K.MoveToSectionText(cur); cur = K.GetCurrentElement(); }
    var para = paraAt(cur);
    if (ev.shiftKey) {
      var sel = K.GetSelection(), X = scope(sel[0]), next = X && X.nextElementSibling;
      if (!K.PtrEqual(sel[0], sel[1]) && K.PtrEqual(sel[1], at(X, 'be')) && tag(next) === 'P') {
        var joined = document.createElement('P');
        X.parentNode.insertBefore(joined, X);
        joined.appendChild(X); joined.appendChild(next);
        K.unwrap(X); K.unwrap(next);
        ev.preventDefault();
        return;
      }
      if (tag(cur) === 'PRE') { K.SplitOuterElement(cur, null); ev.preventDefault(); return; }
      if (!para && !K.MoveToPrevParaEnd()[0]) ev.preventDefault();
      return;
    }
    if (para) {
      // A line break in preformatted text is a line feed: the engine shows no carriage return, and
      // typing next to one drops it.
      // The engine's own line break: at the end of the block it adds the second line feed that lets the new
      // line show, so the caret and what is typed next stand on it.
      if (tag(para) === 'PRE') { document.execCommand('insertLineBreak'); ev.preventDefault(); }
      return;
    }
    var div = GetElementType('DIV', cur);
    if (div) {
      var p;
      if (!div.className && K.editableOf(div) !== 'false') { p = document.createElement('P'); div.appendChild(p); K.MoveCaret(at(p, 'be')); }
      else if (K.isSection(div)) { p = newParaAfter(div); K.MoveCaret(at(p, 'be')); }
      ev.preventDefault();
      return;
    }
    var ptr = K.caretPointer(), left = K.step(copy(ptr), -1);
    if ((left.ctx === 'noscope' && tag(left.el) === 'HR') || (left.ctx === 'enter' && tag(left.el) === 'DIV')) {
      var q = K.insertAtPointer(ptr, document.createElement('P'));
      K.MoveCaret(at(q, 'ab')); ev.preventDefault();
      return;
    }
    var moved = K.MoveToPrevParaEnd();
    if (moved[2]) { ev.preventDefault(); return; }
    ptr = K.caretPointer(); left = K.step(copy(ptr), -1);
    if (left.ctx === 'enter' && tag(left.el) === 'FONT') {
      var f = left.el, np = newParaAfter(f.parentElement), nf = K.fontFromCss(f.style.cssText);
      np.appendChild(nf);
      ptr = at(nf, 'ab');
      ev.preventDefault();
    }
    K.MoveCaret(ptr);
  }
  function tab(ev) {
    ev.preventDefault();
    var cell = GetElementType('TD', K.GetCurrentElement());
    if (cell) {
      var row = cell.parentElement, table = GetElementType('TABLE', row), target = null;
      if (ev.shiftKey) {
        if (cell.cellIndex > 0) target = row.cells[cell.cellIndex - 1];
        else if (row.rowIndex > 0) { var prev = table.rows[row.rowIndex - 1]; target = prev.cells[prev.cells.length - 1]; }
      } else if (cell.cellIndex === row.cells.length - 1) {
        if (row.rowIndex === table.rows.length - 1) K.InsertTableRow(table, -1);
        target = table.rows[row.rowIndex + 1].cells[0];
      } else target = row.cells[cell.cellIndex + 1];
      if (target) K.MoveCaretToElement(target, null, true);
      return;
    }
    var cur = K.GetCurrentElement();
    if (cur && cur.style && cur.style.whiteSpace === 'pre') {
      var r = K.textRange();
      if (r) { K.pasteHtml(r, '&nbsp;&nbsp;&nbsp;&nbsp;'); K.MoveCaret(K.mk(r.endContainer, r.endOffset)); }
    } else K.InsertText('\t', null);
  }
  var Toggles = { KeyB: 'fsBold', KeyI: 'fsItalic', KeyU: 'fsUnderline' };
  document.addEventListener('keydown', function (ev) {
    if (!K.isEditing() || ev.defaultPrevented) return;
    ++stats.keys;
    var ctrl = ev.ctrlKey || ev.metaKey;
    if (ctrl && !ev.altKey && !ev.shiftKey && Toggles[ev.code]) {
      ev.preventDefault();
      window.ttxAgent.send('toggleStyle', { field: Toggles[ev.code] });
      return;
    }
    if (ctrl || ev.altKey) return;
    switch (ev.key) {
      case 'Backspace': backspace(ev); break;
      case 'ArrowLeft': if (!ev.shiftKey && jump(-1)) ev.preventDefault(); break;
      case 'ArrowRight': if (!ev.shiftKey && jump(1)) ev.preventDefault(); break;
      case 'Enter': enter(ev); break;
      case 'Tab': tab(ev); break;
    }
  }, true);
  // Characters only go into paragraphs.
  document.addEventListener('beforeinput', function (ev) {
    if (!K.isEditing() || ev.defaultPrevented || ev.inputType !== 'insertText') return;
    var cur = K.GetCurrentElement();
    if (K.InSectionFrame(cur)) K.MoveToSectionText(cur);
    if (!K.CaretIntoParagraph(null) && !K.MoveToPrevParaEnd()[0]) ev.preventDefault();
  }, true);

  // Plain text pasted: the engine would split the paragraph once per line, each split costing as much as the
  // document, and in a list item or a cell it nests paragraphs or cells in one another. Here the text is cut
  // into lines once: the first goes to the caret, each further one into a paragraph of its own made like the
  // caret's (with its character formatting, without its id), the rest of the caret's paragraph follows the
  // last. Preformatted text takes the lines as they are; outside a paragraph the lines are joined by breaks.
  var BlankRun = / {2,}/g;
  function lineText(line) {
    line = line.replace(BlankRun, function (run) { return run.replace(/ {2}/g, '\u00A0 '); });
    return line.replace(/^ /, '\u00A0').replace(/ $/, '\u00A0');
  }
  // One line's nodes: tabs in spans that keep them, as the engine shows a typed tab.
  function lineNodes(line) {
    var f = document.createDocumentFragment(), parts = line.split('\t');
    parts.forEach(function (part, i) {
      if (i > 0) { var tabSpan = document.createElement('SPAN'); tabSpan.style.whiteSpace = 'pre'; tabSpan.textContent = '\t'; f.appendChild(tabSpan); }
      if (part) f.appendChild(document.createTextNode(lineText(part)));
    });
    return f;
  }
  // The caret's character formatting between the paragraph and the caret, as empty copies, outermost first.
  function inlineChain(para, node) {
    var chain = [];
    for (var e = node.nodeType === 1 ? node : node.parentElement; e && e !== para; e = e.parentElement) chain.unshift(e);
    return chain;
  }
  function wrapped(chain, content) {
    var outer = null, inner = null;
    chain.forEach(function (e) { var c = K.CreateClonedElement(e); c.removeAttribute('id'); if (inner) inner.appendChild(c); else outer = c; inner = c; });
    if (!inner) return content;
    inner.appendChild(content);
    return outer;
  }
  function isEmptyRest(f) { return !f.textContent && !f.querySelector('img,br,hr,object,input,button,table,a[name]'); }
  function PastePlainText(text) {
    var lines = text.replace(/\r\n?/g, '\n').split('\n'), r = K.textRange();
    if (!r) return;
    r.deleteContents();
    var pre = K.GetElementType('PRE', scope(K.mk(r.startContainer, r.startOffset)));
    if (pre || lines.length === 1) {
      var single = pre ? document.createTextNode(lines.join('\n')) : lineNodes(lines[0]), last = pre ? single : single.lastChild;
      r.insertNode(single);
      if (last) K.MoveCaret(K.mk(last.parentNode, K.indexOf(last) + 1));
      return;
    }
    var para = K.GetElementType('P', scope(K.mk(r.startContainer, r.startOffset)));
    if (!para) {
      var joined = document.createDocumentFragment();
      lines.forEach(function (line, i) { if (i > 0) joined.appendChild(document.createElement('BR')); joined.appendChild(lineNodes(line)); });
      var end = joined.lastChild;
      r.insertNode(joined);
      if (end) K.MoveCaret(K.mk(end.parentNode, K.indexOf(end) + 1));
      return;
    }
    var chain = inlineChain(para, r.startContainer), at0 = r.startContainer, at1 = r.startOffset;
    var tail = document.createRange();
    tail.setStart(at0, at1);
    tail.setEnd(para, para.childNodes.length);
    var rest = tail.extractContents();
    // The caret's own node is still there, cut where the caret was.
    r.setStart(at0, at1);
    r.collapse(true);
    r.insertNode(lineNodes(lines[0]));
    var paras = document.createDocumentFragment(), caretAfter = null, caretAt = null;
    for (var i = 1; i < lines.length; ++i) {
      var np = K.CreateClonedElement(para);
      np.removeAttribute('id');
      var content = lineNodes(lines[i]), isLast = i === lines.length - 1, keepRest = isLast && !isEmptyRest(rest);
      // An empty line is a paragraph holding a break, as the engine makes one.
      var br = !content.firstChild && !keepRest ? content.appendChild(document.createElement('BR')) : null;
      var lineEnd = content.lastChild;
      np.appendChild(wrapped(chain, content));
      if (isLast) {
        caretAfter = br ? null : lineEnd;
        if (br) caretAt = K.mk(br.parentNode, K.indexOf(br));
        if (keepRest) np.appendChild(rest);
      }
      paras.appendChild(np);
    }
    var lastPara = paras.lastChild;
    para.parentNode.insertBefore(paras, para.nextSibling);
    if (caretAfter) K.MoveCaret(K.mk(caretAfter.parentNode, K.indexOf(caretAfter) + 1));
    else K.MoveCaret(caretAt || at(lastPara, 'ab'));
  }

  K.keys = true;
  K.PastePlainText = PastePlainText;
  window.ttxEdit.keyStats = function () { return stats; };
})();
