// Undo and redo of the edit layer. The engine's own undo knows only its own edits: the layer's structural
// edits (tables, paragraphs, keys it handles itself) change the document behind its back, and undoing across
// them leaves text that was never typed there. Every change of the body is recorded instead, as the engine
// reports it, in steps: a key, a paste or drop, a command of the control. Undoing a step puts its changes
// back in reverse order, so the nodes themselves return and the steps before it find what they left.
// Typing at the caret joins the step of the typing before it.
(function () {
  'use strict';
  var K = window.ttxEditKit, E = window.ttxEdit;
  if (!K || !E || K.undo) return;
  var Watch = { subtree: true, childList: true, characterData: true, characterDataOldValue: true,
                attributes: true, attributeOldValue: true };
  var done = [], undone = [], open = null, replaying = false, keyOpened = false, depth = 0;
  var stats = { steps: 0, records: 0 };
  var recorder = new MutationObserver(function (list) { take(list); });

  function selection() {
    var s = window.getSelection();
    return s && s.rangeCount ? { a: s.anchorNode, ao: s.anchorOffset, f: s.focusNode, fo: s.focusOffset } : null;
  }
  function sameCaret(a, b) {
    return !!a && !!b && a.a === b.a && a.ao === b.ao && a.f === b.f && a.fo === b.fo && a.a === a.f && a.ao === a.fo;
  }
  function restore(sel) {
    if (!sel || !K.inBody(sel.a) || !K.inBody(sel.f)) return;
    var clamp = function (n, o) { return Math.min(o, n.nodeType === 1 ? n.childNodes.length : n.length); };
    try { window.getSelection().setBaseAndExtent(sel.a, clamp(sel.a, sel.ao), sel.f, clamp(sel.f, sel.fo)); } catch (e) {}
  }
  function take(list) {
    if (replaying || !list.length) return;
    if (!open) open = { kind: 'other', records: [], before: selection() };
    for (var i = 0; i < list.length; ++i) open.records.push(list[i]);
    stats.records += list.length;
  }
  // Ends the open step: it goes onto the undo list (typing after typing at its caret joins it), and a new
  // edit makes what was undone unreachable.
  function close() {
    take(recorder.takeRecords());
    var step = open;
    open = null;
    if (!step || !step.records.length) return;
    step.after = selection();
    undone.length = 0;
    var last = done[done.length - 1];
    if (step.kind === 'typing' && last && last.kind === 'typing' && sameCaret(last.after, step.before)) {
      last.records = last.records.concat(step.records);
      last.after = step.after;
      return;
    }
    done.push(step);
    ++stats.steps;
  }
  function begin(kind) {
    close();
    open = { kind: kind, records: [], before: selection() };
  }

  function removeAll(parent, nodes) {
    for (var i = 0; i < nodes.length; ++i) if (nodes[i].parentNode === parent) parent.removeChild(nodes[i]);
  }
  function insertAll(parent, nodes, next) {
    for (var i = 0; i < nodes.length; ++i) parent.insertBefore(nodes[i], next && next.parentNode === parent ? next : null);
  }
  // Puts one record's change back (undo) or makes it again (redo); the value it replaces is kept for the
  // way back.
  function replay(r, back) {
    if (r.type === 'characterData') {
      var now = r.target.data;
      r.target.data = back ? r.oldValue : r.newValue;
      if (back) r.newValue = now;
    } else if (r.type === 'attributes') {
      var current = r.target.getAttributeNS(r.attributeNamespace, r.attributeName);
      var value = back ? r.oldValue : r.newValue;
      if (value === null) r.target.removeAttributeNS(r.attributeNamespace, r.attributeName);
      else if (r.attributeNamespace) r.target.setAttributeNS(r.attributeNamespace, r.attributeName, value);
      else r.target.setAttribute(r.attributeName, value);
      if (back) r.newValue = current;
    } else if (back) {
      removeAll(r.target, r.addedNodes);
      insertAll(r.target, r.removedNodes, r.nextSibling);
    } else {
      removeAll(r.target, r.removedNodes);
      insertAll(r.target, r.addedNodes, r.nextSibling);
    }
  }
  // Records are the engine's: their fields cannot be written, so each becomes a plain copy once.
  function own(step) {
    if (step.owned) return;
    step.records = step.records.map(function (r) {
      return { type: r.type, target: r.target, oldValue: r.oldValue, newValue: null, attributeName: r.attributeName,
               attributeNamespace: r.attributeNamespace, addedNodes: Array.prototype.slice.call(r.addedNodes || []),
               removedNodes: Array.prototype.slice.call(r.removedNodes || []), nextSibling: r.nextSibling };
    });
    step.owned = true;
  }
  function run(from, to, back) {
    close();
    var step = from.pop();
    if (!step) return false;
    own(step);
    replaying = true;
    try {
      if (back) for (var i = step.records.length - 1; i >= 0; --i) replay(step.records[i], true);
      else for (var j = 0; j < step.records.length; ++j) replay(step.records[j], false);
    } finally {
      recorder.takeRecords();
      replaying = false;
    }
    to.push(step);
    restore(back ? step.before : step.after);
    K.schedulePaint();
    return true;
  }
  function Undo() { return run(done, undone, true); }
  function Redo() { return run(undone, done, false); }
  function Clear() { recorder.takeRecords(); done.length = 0; undone.length = 0; open = null; }
  function watch() { Clear(); recorder.disconnect(); if (document.body) recorder.observe(document.body, Watch); }

  // Keys are seen on the window before any of the layer's own handlers, so a key's step holds what those do.
  function typed(ev) { return ev.key && ev.key.length === 1 && !ev.ctrlKey && !ev.altKey && !ev.metaKey; }
  window.addEventListener('keydown', function (ev) {
    if (!K.isEditing() || replaying) return;
    var ctrl = ev.ctrlKey || ev.metaKey, h = K.opts.handlers;
    if (ctrl && !ev.altKey && (ev.keyCode === 90 || ev.keyCode === 89)) {
      var redo = ev.keyCode === 89 || ev.shiftKey;
      // The owner's undo, where it has one, and the owner's shortcuts with Shift held.
      if (ev.shiftKey && h.OnShortcut) return;
      if (redo ? h.OnRedo : h.OnUndo) return;
      ev.preventDefault();
      ev.stopImmediatePropagation();
      if (redo) Redo(); else Undo();
      return;
    }
    if (/^(Shift|Control|Alt|Meta|CapsLock)$/.test(ev.key)) return;
    begin(typed(ev) ? 'typing' : 'key');
    keyOpened = true;
  }, true);
  window.addEventListener('beforeinput', function (ev) {
    if (!K.isEditing()) return;
    if (ev.inputType === 'historyUndo' || ev.inputType === 'historyRedo') {
      ev.preventDefault();
      if (ev.inputType === 'historyUndo') Undo(); else Redo();
      return;
    }
    // Input that no key of its own began (a menu's paste, a speller's word, a composition) is a step.
    if (!keyOpened) begin('input');
    keyOpened = false;
  }, true);
  window.addEventListener('keyup', function () { keyOpened = false; }, true);
  ['paste', 'cut', 'drop', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, function () { if (K.isEditing() && !replaying) { begin(type); keyOpened = false; } }, true);
  });

  // Each command of the control is a step of its own; one command calling another stays one step.
  Object.keys(E).forEach(function (name) {
    var f = E[name];
    if (typeof f !== 'function') return;
    E[name] = function () {
      if (depth++ === 0) begin('command');
      try { return f.apply(this, arguments); } finally { if (--depth === 0) close(); }
    };
  });
  var started = E.start;
  E.start = function () { var r = started.apply(this, arguments); watch(); return r; };
  E.undo = Undo;
  E.redo = Redo;
  E.clearUndo = Clear;
  E.undoStats = function () { return { steps: stats.steps, records: stats.records, undo: done.length, redo: undone.length }; };
  K.undo = true;
})();
