// Spelling marks of the edit layer. A pass walks the words in slices of at most 8 ms; each slice sends its
// words with their paragraph's language and class to C++ in one call, C++ answers the misspelt ones, which
// become marks: live ranges the overlay underlines with a red wave. A new document ends a pass with its world.
(function () {
  'use strict';
  var K = window.ttxEditKit;
  if (!K || !K.formatting || K.spelling) return;
  // The words of a slice are gathered for 3 ms; the hand-over to C++ comes on top.
  var tag = K.tag, body = K.body, send = window.ttxAgent.send, GatherMs = 3;
  var marks = [];      // in document order: { word, range, lang }
  var walkIndex = 0;
  var pass = null, passNumber = 0, pending = new Map(), stats = { slices: 0, longest: 0, words: 0, passes: 0 };

  function isWordChar(c) { return !!c && /[\p{L}\p{N}_]/u.test(c); }
  function byPosition(a, b) {
    var c = a.range.compareBoundaryPoints(Range.START_TO_START, b.range);
    return c || a.range.compareBoundaryPoints(Range.END_TO_END, b.range);
  }
  function insertMark(m) {
    var lo = 0, hi = marks.length;
    while (lo < hi) { var mid = (lo + hi) >> 1; if (byPosition(marks[mid], m) <= 0) lo = mid + 1; else hi = mid; }
    marks.splice(lo, 0, m);
  }
  function sameRange(a, b) {
    return a.compareBoundaryPoints(Range.START_TO_START, b) === 0 && a.compareBoundaryPoints(Range.END_TO_END, b) === 0;
  }
  function findMark(word, range) {
    var lower = word.toLowerCase();
    for (var i = 0; i < marks.length; ++i) if (marks[i].word.toLowerCase() === lower && sameRange(marks[i].range, range)) return marks[i];
    return null;
  }
  function addMark(word, range, lang, update) {
    if (update && findMark(word, range)) return;
    insertMark({ word: word, range: range, lang: lang });
  }
  function repaint() { K.schedulePaint(); }
  // A mark stays while its text is still its word and still a whole word.
  function DeleteObsoleteMarks() {
    for (var i = marks.length - 1; i >= 0; --i) {
      var r = marks[i].range, text = r.toString(), ok = !r.collapsed && text.toLowerCase() === marks[i].word.toLowerCase();
      if (ok) {
        var before = document.createRange(); before.setStart(body(), 0); before.setEnd(r.startContainer, r.startOffset);
        var b = before.toString(), after = document.createRange(); after.setStart(r.endContainer, r.endOffset); after.setEnd(body(), body().childNodes.length);
        ok = !isWordChar(b.charAt(b.length - 1)) && !isWordChar(after.toString().charAt(0));
      }
      if (!ok) marks.splice(i, 1);
    }
    repaint();
  }
  function RemoveAll() { marks = []; repaint(); }
  function walkAnchor(word) {
    for (var i = Math.max(walkIndex, 0); i < marks.length; ++i) if (marks[i].word !== word) return marks[i];
    return null;
  }
  function setWalk(anchor) { walkIndex = anchor ? marks.indexOf(anchor) : -1; }
  function RemoveWord(word) {
    var anchor = walkAnchor(word), lower = word.toLowerCase();
    marks = marks.filter(function (m) { return m.word.toLowerCase() !== lower; });
    setWalk(anchor); repaint();
  }
  function ChangeWord(oldWord, newWord) {
    if (!marks.length) return false;
    var anchor = walkAnchor(oldWord), changed = false;
    for (var i = marks.length - 1; i >= 0; --i) {
      if (marks[i].word !== oldWord) continue;
      replaceText(marks[i].range, newWord);
      marks.splice(i, 1);
      changed = true;
    }
    setWalk(anchor); repaint();
    return changed;
  }
  function replaceText(range, text) {
    range.deleteContents();
    var t = document.createTextNode(text);
    range.insertNode(t);
    if (t.parentNode) t.parentNode.normalize();
  }
  function WalkThrough() {
    if (walkIndex >= 0 && walkIndex < marks.length) {
      var m = marks[walkIndex++];
      return { ok: true, word: m.word, lang: m.lang, offset: textOffset(m.range) };
    }
    walkIndex = 0;
    return { ok: false };
  }
  function textOffset(range) {
    var r = document.createRange(); r.setStart(body(), 0); r.setEnd(range.startContainer, range.startOffset);
    return r.toString().length;
  }
  function Dump() {
    return marks.slice().sort(function (a, b) {
      var x = a.word.toLowerCase(), y = b.word.toLowerCase();
      return x < y ? -1 : x > y ? 1 : byPosition(a, b);
    }).map(function (m) {
      var s = textOffset(m.range);
      return m.word + ': ' + s + ' (1) ' + (s + m.range.toString().length) + ' (1)';
    });
  }

  // ---- the pass ------------------------------------------------------------------------------------
  var Blocks = K.Blocks;
  function paragraphOf(node) {
    for (var e = node.parentElement; e && e !== body(); e = e.parentElement) if (tag(e) === 'P' || tag(e) === 'PRE') return e;
    return null;
  }
  function Check(update, skipCaretWord) {
    if (!body()) return 0;
    if (update) DeleteObsoleteMarks(); else RemoveAll();
    pass = null;
    if (!K.trimmed(body().textContent) || K.selType() === 'Control') return 0;
    // The caret follows what is typed while the pass runs.
    var caret = skipCaretWord ? K.follow(K.caretPointer()) : null, number = ++passNumber, doc = document;
    var walker = document.createTreeWalker(body(), NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
    var parts = [], text = '', ended = false, words = null, lang = '', cls = '';
    ++stats.passes;
    pass = { number: number, update: update };
    // The next block's text with the text nodes it came from.
    function nextBlock() {
      parts = []; text = '';
      for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeType === 1) { if (Blocks.test(tag(n)) && text) return true; continue; }
        parts.push({ node: n, at: text.length }); text += n.data;
      }
      ended = true;
      return !!text;
    }
    function pos(offset, atEnd) {
      for (var i = parts.length - 1; i >= 0; --i) {
        var p = parts[i];
        if (p.at < offset || (p.at === offset && !atEnd) || i === 0) return [p.node, Math.min(offset - p.at, p.node.length)];
      }
      return [parts[0].node, 0];
    }
    // The words of the current block; a long block goes on in the next slice.
    function nextWord() {
      for (;;) {
        if (!words) {
          if (ended) return null;
          if (!nextBlock()) continue;
          var para = paragraphOf(parts[0].node);
          lang = para ? para.getAttribute('language') || '' : '';
          cls = para ? para.className || '' : '';
          words = K.segmenter.segment(text)[Symbol.iterator]();
        }
        var w = words.next();
        if (w.done) { words = null; continue; }
        if (w.value.isWordLike) return w.value;
      }
    }
    // The time is looked at every few words, not only between blocks, so a long paragraph cannot hold the
    // page; the slice's time counts the hand-over too. Words go in runs of one language and class, each
    // named once.
    function slice() {
      if (doc !== document || !pass || pass.number !== number) return;
      var t0 = performance.now(), runs = [], run = null, count = 0, batch = [], w;
      while ((w = nextWord())) {
        // Plain positions until the word is known to be misspelt: a live range per word would cost the
        // engine work on every change of the page.
        var s = pos(w.index, false), e = pos(w.index + w.segment.length, true);
        var skip = caret && K.comparePoints(caret.startContainer, caret.startOffset, s[0], s[1]) >= 0 &&
                   K.comparePoints(caret.startContainer, caret.startOffset, e[0], e[1]) <= 0;
        if (!skip) {
          var word = w.segment, check = text.charAt(w.index + word.length) === '.' ? word + '.' : word;
          if (!run || run.lang !== lang || run.cls !== cls) { run = { lang: lang, cls: cls, words: [] }; runs.push(run); }
          run.words.push(check);
          batch.push({ word: word, s: s, e: e });
        }
        if ((++count & 7) === 0 && performance.now() - t0 >= GatherMs) break;
      }
      var done = !words && ended, id = number + ':' + (stats.slices + 1);
      pending.set(id, { items: batch, update: update, number: number });
      send('spellWords', { slice: id, runs: runs, done: done, pass: number });
      var took = performance.now() - t0;
      ++stats.slices; stats.words += batch.length; if (took > stats.longest) stats.longest = took;
      if (!done) setTimeout(slice, 0);
      else if (caret) K.unfollow(caret);
    }
    setTimeout(slice, 0);
    return number;
  }
  // C++ names the misspelt words of a slice by index, with the language each was checked in.
  function Answer(id, misspelt) {
    var p = pending.get(id);
    if (!p) return;
    pending.delete(id);
    if (p.number !== passNumber) return;
    misspelt.forEach(function (x) {
      var item = p.items[x[0]];
      if (!item || !item.s[0].isConnected || !item.e[0].isConnected) return;
      var range = document.createRange();
      try { range.setStart(item.s[0], item.s[1]); range.setEnd(item.e[0], item.e[1]); } catch (err) { return; }
      // The page may have changed meanwhile: only a word still in place is marked.
      if (range.toString() === item.word) addMark(item.word, range, x[1], p.update);
    });
    repaint();
  }

  // ---- the overlay's wave ---------------------------------------------------------------------------
  function wave(x1, x2, y) {
    var d = 'M' + x1 + ' ' + y, up = true;
    for (var x = x1; x < x2; x += 2) { d += ' L' + Math.min(x + 2, x2) + ' ' + (up ? y - 2 : y); up = !up; }
    K.svg('path', { d: d, stroke: '#ff0000', fill: 'none', 'stroke-width': 1 });
  }
  K.paintHooks.push(function (offView) {
    marks.forEach(function (m) {
      Array.prototype.forEach.call(m.range.getClientRects(), function (q) {
        if (!q.width || offView(q)) return;
        wave(q.left + window.scrollX, q.right + window.scrollX, q.bottom + window.scrollY - 0.5);
      });
    });
  });

  // ---- the menu -------------------------------------------------------------------------------------
  var menuMark = null;
  function markAt(x, y) {
    var c = document.caretRangeFromPoint(x, y);
    if (!c) return null;
    for (var i = 0; i < marks.length; ++i) {
      var r = marks[i].range;
      if (r.comparePoint(c.startContainer, c.startOffset) === 0) {
        var q = r.getBoundingClientRect();
        if (x >= q.left - 1 && x <= q.right + 1 && y >= q.top - 1 && y <= q.bottom + 1) return marks[i];
      }
    }
    return null;
  }
  window.addEventListener('contextmenu', function (ev) {
    if (!K.isEditing() || !K.opts.spellCheck || K.selType() === 'Control') return;
    var m = markAt(ev.clientX, ev.clientY);
    if (!m) return;
    ev.preventDefault();
    ev.stopImmediatePropagation();
    menuMark = m;
    send('spellMenu', { word: m.range.toString(), lang: m.lang, x: ev.clientX, y: ev.clientY });
  }, true);
  function MenuReplace(text) {
    if (!menuMark) return;
    var r = menuMark.range;
    marks = marks.filter(function (m) { return m !== menuMark; });
    replaceText(r, text);
    menuMark = null;
    repaint();
  }
  document.addEventListener('mousedown', function () { if (K.isEditing() && K.opts.spellCheck) send('spellMove', { key: 0 }); }, true);
  document.addEventListener('keyup', function (ev) {
    if (K.isEditing() && K.opts.spellCheck && ev.keyCode >= 33 && ev.keyCode <= 40) send('spellMove', { key: ev.keyCode });
  }, true);

  K.spelling = true;
  var E = window.ttxEdit, api = {
    spellCheck: Check,
    spellAnswer: Answer,
    spellRemoveAll: RemoveAll,
    spellRemoveWord: RemoveWord,
    spellChangeWord: ChangeWord,
    spellWalk: WalkThrough,
    spellResetWalk: function () { walkIndex = 0; },
    spellDump: Dump,
    spellMarkCount: function () { return marks.length; },
    spellMenuReplace: MenuReplace,
    spellStats: function () { return stats; },
    spellPassDone: function () { return pending.size === 0 && (!pass || stats.slices > 0); },
    spellWords: function () { return marks.map(function (m) { return m.word; }); }
  };
  for (var k in api) E[k] = api[k];
})();
