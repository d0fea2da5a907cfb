// The page agent's buffer part: the clean document that printing and copying use.
#include "helpviewer/htmledit/bufferagent.h"

namespace helpviewer {

namespace {

// Scripts, embedded objects, the viewer's own layers and help-authoring panels never reach a printout or the
// clipboard; they are found in the document's tree, so no spelling of a tag can slip through.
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
  var XHTML = 'http://www.w3.org/1999/xhtml';
  // Scripts and objects of any namespace; a layer by a marker in its start tag.
  function removable(el) {
    var n = el.localName.toLowerCase();
    if (n === 'script' || n === 'object') return true;
    if (n !== 'div' || el.namespaceURI !== XHTML) return false;
    var t = startTag(el).toLowerCase();
    return divMarkers.some(function (m) { return t.indexOf(m.toLowerCase()) >= 0; });
  }
  // Root: a document, an element or a fragment. A layer inside a removed one goes with it.
  function cleanDoc(root) {
    list(root, 'script, object, div').forEach(function (el) { if (removable(el)) remove(el); });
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

  // Copy: the selection's markup written from the page's own nodes (no clone of a megabyte of nodes): whole
  // nodes by the engine's serialiser, only the elements a boundary cuts through copied shallow. The markup is
  // the one the engine writes for a clone of the range; what never reaches the clipboard is left out on the way.
  var rawTextNames = { script: 1, style: 1, xmp: 1, iframe: 1, noembed: 1, noframes: 1, plaintext: 1 };
  var rawNoscript = null;
  // Whether the serialiser writes an element's text children unescaped (noscript only where scripts run).
  function rawTextParent(el) {
    if (!el || el.nodeType !== 1 || el.namespaceURI !== XHTML) return false;
    if (el.localName === 'noscript') {
      if (rawNoscript === null) {
        var probe = document.createElement('NOSCRIPT');
        probe.appendChild(document.createTextNode('<'));
        rawNoscript = probe.innerHTML === '<';
      }
      return rawNoscript;
    }
    return rawTextNames[el.localName] === 1;
  }
  var textEntities = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '\u00A0': '&nbsp;' };
  function escapeText(s) { return s.replace(/[&<>\u00A0]/g, function (c) { return textEntities[c]; }); }
  function isCharData(node) { return node.nodeType === 3 || node.nodeType === 4 || node.nodeType === 7 || node.nodeType === 8; }
  function charDataMarkup(node, data, raw) {
    if (node.nodeType === 3) return raw ? data : escapeText(data);
    if (node.nodeType === 8) return '<!--' + data + '-->';
    if (node.nodeType === 7) return '<?' + node.target + ' ' + data + '?>';
    return '';
  }
  // The elements under Root left out of a copy, and every node that holds one (only those are written node by node).
  function removals(root) {
    var removed = new Set(), holders = new Set();
    if (root.querySelectorAll) list(root, 'script, object, div').forEach(function (el) {
      if (!removable(el)) return;
      removed.add(el);
      for (var p = el.parentNode; p && !holders.has(p); p = p.parentNode) holders.add(p);
    });
    return { removed: removed, holders: holders };
  }
  // An element's start and end tag as the serialiser writes them; no end tag for a void element.
  function tagsOf(el) {
    var s = el.cloneNode(false).outerHTML, end = '</' + /^<([^\s>]+)/.exec(s)[1] + '>';
    return s.length >= end.length && s.substring(s.length - end.length) === end
      ? [s.substring(0, s.length - end.length), end] : [s, null];
  }
  // Raw: the node's parent in the copy writes its text unescaped.
  function nodeMarkup(node, raw, cut) {
    if (node.nodeType !== 1) return isCharData(node) ? charDataMarkup(node, node.data, raw) : '';
    if (cut.removed.has(node)) return '';
    if (!cut.holders.has(node) || node.localName === 'template') return node.outerHTML;
    var tags = tagsOf(node);
    if (tags[1] === null) return tags[0];
    var inner = '', childRaw = rawTextParent(node);
    for (var c = node.firstChild; c; c = c.nextSibling) inner += nodeMarkup(c, childRaw, cut);
    return tags[0] + inner + tags[1];
  }
  function childOn(ancestor, node) { while (node.parentNode !== ancestor) node = node.parentNode; return node; }
  function lengthOf(node) { return isCharData(node) ? node.data.length : node.childNodes.length; }
  // The range (Sc, So) .. (Ec, Eo) as the engine clones its contents: the child holding the start and the one
  // holding the end cut, the children between whole.
  function rangeMarkup(sc, so, ec, eo, raw, cut) {
    if (sc === ec && so === eo) return '';
    if (sc === ec && isCharData(sc)) return charDataMarkup(sc, sc.data.substring(so, eo), raw);
    var common = sc;
    while (!common.contains(ec)) common = common.parentNode;
    if (sc === common && ec === common && so === 0 && eo === common.childNodes.length && common.nodeType === 1 &&
        !cut.holders.has(common) && !rawTextParent(common) && common.localName !== 'template' &&
        tagsOf(common)[1] !== null)
      return common.innerHTML;
    function cutChild(child, a, ao, b, bo) {
      if (isCharData(child))
        return charDataMarkup(child, child.data.substring(child === a ? ao : 0, child === b ? bo : child.data.length), raw);
      if (cut.removed.has(child)) return '';
      var tags = tagsOf(child);
      return tags[1] === null ? tags[0] : tags[0] + rangeMarkup(a, ao, b, bo, rawTextParent(child), cut) + tags[1];
    }
    var first = sc === common ? null : childOn(common, sc), last = ec === common ? null : childOn(common, ec);
    var out = first ? cutChild(first, sc, so, first, lengthOf(first)) : '';
    var stop = last || (ec === common ? common.childNodes[eo] : null);
    for (var c = first ? first.nextSibling : common.childNodes[so]; c && c !== stop; c = c.nextSibling)
      out += nodeMarkup(c, raw, cut);
    return last ? out + cutChild(last, last, 0, ec, eo) : out;
  }
  function childrenMarkup(el) {
    var cut = removals(el), out = '';
    for (var c = el.firstChild; c; c = c.nextSibling) out += nodeMarkup(c, rawTextParent(el), cut);
    return out;
  }
  // Link codes and button names go in the written markup, where only start tags' attributes count, never text,
  // comments or raw text. Text never holds a '<' and a value never a '"', so without comments and raw-text
  // elements a start tag is found by its pattern alone; otherwise the markup is read token by token, a whole run
  // of other markup at a time.
  var attrs = '(?:\\s[^\\s/>][^\\s/>=]*="[^"]*")*', firstAttrs = attrs + '?';
  var rawNames = 'script|style|xmp|iframe|noembed|noframes|plaintext|noscript';
  var shelters = new RegExp('<!--|<(?:' + rawNames + ')[\\s/>]', 'i');
  // A coded link: "\u00B6[" and later "]\u00B6" in its target.
  var codedLinks = new RegExp('(<(?:a|area)' + firstAttrs + '\\shref=")[^"]*\u00B6\\[[^"]*\\]\u00B6[^"]*"', 'g');
  var namedButtons = new RegExp('(<button' + firstAttrs + '\\sname=")[^"]+"', 'g');
  var markupTokens = new RegExp(
    '(?:[^<]+|</[^>]*>|<(?!(?:a|area|button|' + rawNames + ')[\\s/>]|!--)[^\\s/>!?][^\\s/>]*' + attrs + '\\s*/?>)+' +
    '|<!--[\\s\\S]*?-->|<(' + rawNames + ')' + attrs + '>[\\s\\S]*?</\\1>|<(?:a|area|button)' + attrs + '\\s*/?>', 'gi');
  var linkOrButton = /^<(?:a|area|button)[\s/>]/i;
  function neutraliseTags(html) { return html.replace(codedLinks, '$1#"').replace(namedButtons, '$1"'); }
  function neutraliseMarkup(html) {
    if (!shelters.test(html)) return neutraliseTags(html);
    return html.replace(markupTokens, function (m) { return linkOrButton.test(m) ? neutraliseTags(m) : m; });
  }
  // Copy: the selection's HTML in a document of its own, cleaned and with link codes gone; the page and its
  // selection stay as they are.
  function selectionDocument() {
    var sel = window.getSelection(), body = '', text = '';
    if (sel && sel.type === 'Range' && sel.rangeCount > 0) {
      for (var i = 0; i < sel.rangeCount; ++i) {
        var r = sel.getRangeAt(i);
        body += rangeMarkup(r.startContainer, r.startOffset, r.endContainer, r.endOffset, false,
                            removals(r.commonAncestorContainer));
      }
      text = sel.toString();
    }
    var head = document.head ? childrenMarkup(document.head) : '';
    return { html: '<html><head>' + head + '</head><body>' + neutraliseMarkup(body) + '</body></html>', text: text };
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

// The script needs window.ttxAgent to exist and does nothing without it. It takes prepareBuffer as
// the mark of an earlier run, so running it twice does not add a second copy listener. Its two
// halves treat the page differently: prepareBuffer removes nodes and rewrites styles in the
// document itself, hiding the divC sections and showing divE and divT, so it suits only a page
// kept for output. The copy half leaves the page alone and writes the selection's markup as text,
// skipping unwanted elements and emptying coded link targets and button names in the finished
// body.
QString PageAgentBufferScript()
{
    return QString::fromUtf8(BufferSource);
}

} // namespace helpviewer
