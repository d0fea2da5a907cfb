// The page agent's buffer part: the clean document that printing and copying use.
#include "helpviewer/htmledit/bufferagent.h"

namespace helpviewer {

namespace {

// Scripts, embedded objects, the viewer's own layers and help-authoring panels never reach a printout or the
// clipboard; they are removed from the document's tree, so no spelling of a tag can slip through.
const char* const BufferSource = R"JS(
(function () {
  'use strict';
  var agent = window.ttxAgent;
  if (!agent || agent.prepareBuffer) return;
  var I = agent.internals;
  var divMarkers = ['ttxinfo', 'TopPanel', 'DivPopup', 'DivVShadow', 'DivHShadow'];
  function list(root, name) { return Array.prototype.slice.call(root.querySelectorAll(name)); }
  function remove(el) { if (el.parentNode) el.parentNode.removeChild(el); }
  // The start tag as markup writes it, from the element's name and attributes (the whole element's markup
  // would be serialised for nothing).
  function startTag(el) {
    var t = '<' + el.tagName.toLowerCase();
    for (var i = 0; i < el.attributes.length; ++i) t += ' ' + el.attributes[i].name + '="' + el.attributes[i].value + '"';
    return t + '>';
  }
  // Root: a document, an element or a fragment.
  function cleanDoc(root) {
    list(root, 'SCRIPT').forEach(remove);
    list(root, 'OBJECT').forEach(remove);
    // One pass in document order: a layer inside a removed one goes with it.
    var markers = divMarkers.map(function (m) { return m.toLowerCase(); });
    var removed = [];
    list(root, 'DIV').forEach(function (d) {
      if (removed.some(function (r) { return r.contains(d); })) return;
      var t = startTag(d).toLowerCase();
      if (markers.some(function (m) { return t.indexOf(m) >= 0; })) { remove(d); removed.push(d); }
    });
  }
  function hasCode(href) { var s = href.indexOf('\u00B6['); return s >= 0 && href.indexOf(']\u00B6', s + 2) >= 0; }
  function neutralise(doc) {
    list(doc, 'A').concat(list(doc, 'AREA')).forEach(function (a) {
      var h = a.getAttribute('href');
      if (h !== null && hasCode(h)) a.setAttribute('href', '#');
    });
    list(doc, 'BUTTON').forEach(function (b) { if (b.getAttribute('name')) b.setAttribute('name', ''); });
  }

  agent.pageParts = function () {
    return { head: document.head ? document.head.innerHTML : '', body: document.body ? document.body.innerHTML : '' };
  };

  // The buffer page: cleaned, regions flowing one after the other, each further topic on a new page, sections
  // expanded. A rule of the page's own keeps the regions flowing whatever sets their size later.
  agent.prepareBuffer = function () {
    cleanDoc(document);
    var flow = 'position: relative; overflow: visible; width:100%; height:auto;', bannerMet = false;
    list(document, 'DIV').forEach(function (d) {
      var id = d.id || '', kind = id.substring(0, 4);
      if (id === 'banner') {
        d.style.cssText = flow + (bannerMet ? ' page-break-before:always;' : '');
        bannerMet = true;
      } else if (id === 'main' || id === 'footer') {
        d.style.cssText = flow;
      } else if (kind === 'divC') {
        d.style.display = 'none';
      } else if (kind === 'divE' || kind === 'divT') {
        d.style.display = '';
      }
    });
    var rule = document.createElement('STYLE');
    rule.textContent = '#banner, #main, #footer { position: relative !important; overflow: visible !important; ' +
      'width: 100% !important; height: auto !important; top: auto !important; left: auto !important; }';
    (document.head || document.documentElement).appendChild(rule);
    return { title: document.title, banners: list(document, 'DIV').filter(function (d) { return d.id === 'banner'; }).length };
  };

  // Copy: the selection's HTML in a document of its own, cleaned and with link codes gone; the page and its
  // selection stay as they are.
  function selectionDocument() {
    var sel = window.getSelection(), text = '';
    // The copy is cleaned where it was cloned: nothing is inserted into the page, nothing parsed twice.
    var box = document.createElement('DIV');
    if (sel && sel.type === 'Range' && sel.rangeCount > 0) {
      for (var i = 0; i < sel.rangeCount; ++i) box.appendChild(sel.getRangeAt(i).cloneContents());
      text = sel.toString();
    }
    cleanDoc(box);
    neutralise(box);
    // The head (styles) through an inert template: its scripts never run and go.
    var head = document.createElement('TEMPLATE');
    head.innerHTML = document.head ? document.head.innerHTML : '';
    cleanDoc(head.content);
    return { html: '<html><head>' + head.innerHTML + '</head><body>' + box.innerHTML + '</body></html>', text: text };
  }
  agent.copyDocument = selectionDocument;
  document.addEventListener('copy', function (ev) {
    if (!ev.clipboardData) return;
    var copied = selectionDocument();
    ev.clipboardData.setData('text/html', copied.html);
    ev.clipboardData.setData('text/plain', copied.text);
    ev.preventDefault();
    ev.stopImmediatePropagation();
  }, true);
})();
)JS";

} // namespace

QString PageAgentBufferScript()
{
    return QString::fromUtf8(BufferSource);
}

} // namespace helpviewer
