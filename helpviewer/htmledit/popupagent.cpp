// The page agent's pop-up part: builds, places and hides the layers of a help file's pop-up texts.
#include "helpviewer/htmledit/popupagent.h"

namespace helpviewer {

namespace {

// A pop-up is built in two steps: buildPopup makes the layers hidden and measures them, the viewer places
// them (one rule for every caller), placePopup moves them there, adds the shadow and shows them. A build
// whose placement comes after a newer build is dropped by its generation number.
const char* const PopupSource = R"JS(
(function () {
  'use strict';
  var agent = window.ttxAgent;
  if (!agent || agent.buildPopup) return;
  var I = agent.internals, built = null, generation = 0;
  function byId(id) { return document.getElementById(id); }
  function px(n) { return Math.round(n) + 'px'; }
  function removeLayers() {
    var old = byId('DivPopup');
    if (!old) return;
    old.innerHTML = '';
    old.parentNode.removeChild(old);
    ['DivVShadow', 'DivHShadow'].forEach(function (id) { var e = byId(id); if (e) e.parentNode.removeChild(e); });
  }
  function containerOf(el) {
    if (el.id === 'main' || I.tag(el) === 'BODY') return el;
    for (var n = el.parentElement; n; n = n.parentElement)
      if (I.tag(n) === 'BODY' || (I.tag(n) === 'DIV' && n.id === 'main')) return n;
    return document.body;
  }
  function newDiv(id, style) {
    var d = document.createElement('DIV');
    d.id = id;
    d.setAttribute('style', style);
    return d;
  }
  // p: title, text, tooltip, formatText, captionFont, capColor, backColor, deltaX, deltaY, fromEvent.
  agent.buildPopup = function (p) {
    var request = I.takePopupRequest();
    if (!p.fromEvent) request = null;
    var body = document.body;
    if (!body) return null;
    var source = request && request.el && request.el.isConnected ? request.el : (byId('main') || body);
    var c = containerOf(source);
    removeLayers();
    var l = newDiv('DivPopup', '');
    l.style.cssText = 'position:absolute; left:0px; top:0px; ' + p.formatText;
    if (p.backColor) l.style.backgroundColor = p.backColor;
    l.style.display = '';
    l.style.width = '2000px';
    l.style.visibility = 'hidden';
    c.appendChild(l);
    if (p.tooltip) l.addEventListener('mouseleave', function () { I.send('hidePopups'); }, false);
    var t = null;
    if (p.title) {
      t = newDiv('DivTitle', 'position:absolute; left:0px; top:0px; width:auto; height:auto; padding:2px;');
      l.appendChild(t);
      var font = document.createElement('FONT');
      font.style.cssText = p.captionFont;
      font.innerHTML = p.title;
      t.appendChild(font);
      t.style.backgroundColor = p.capColor;
      t.style.width = 'auto';
    }
    var b = newDiv('DivText', 'position:absolute; left:0px; width:auto; height:auto; padding:2px;');
    l.appendChild(b);
    b.style.width = 'auto';
    b.style.top = px(t ? t.offsetHeight : 0);
    b.innerHTML = p.text;
    if (t) {
      if (b.offsetWidth > t.offsetWidth) t.style.width = px(b.offsetWidth); else b.style.width = px(t.offsetWidth);
    }
    l.style.width = px(b.offsetWidth + p.deltaX);
    l.style.height = px((t ? t.offsetHeight : 0) + b.offsetHeight + p.deltaY);
    // The visible area without scroll bars, so a layer never hides under one; the body stands for the window.
    var isBody = I.tag(c) === 'BODY', scroller = isBody ? (document.scrollingElement || c) : c;
    built = { gen: ++generation, layer: l, title: t };
    return {
      gen: built.gen, fromEvent: !!request, mouseX: request ? request.x : 4, mouseY: request ? request.y : 4,
      layerWidth: l.offsetWidth, layerHeight: l.offsetHeight,
      containerWidth: scroller.clientWidth, containerHeight: scroller.clientHeight,
      containerTop: isBody ? 0 : c.offsetTop, scrollLeft: scroller.scrollLeft, scrollTop: scroller.scrollTop
    };
  };
  // s: left, top, borderSize, shadow, shadowColor, opacity, shadowX, shadowY.
  agent.placePopup = function (gen, s) {
    if (!built || built.gen !== gen || !built.layer.isConnected) return false;
    var l = built.layer, t = built.title;
    built = null;
    l.style.left = px(s.left);
    l.style.top = px(s.top);
    if (t) t.style.width = px(l.offsetWidth - s.borderSize);
    if (s.shadow) {
      var v = newDiv('DivVShadow', 'font-size:1px; position:absolute;');
      l.parentNode.insertBefore(v, l.nextSibling);
      v.style.backgroundColor = s.shadowColor;
      v.style.opacity = String(s.opacity / 100);
      v.style.left = px(l.offsetLeft + l.offsetWidth);
      v.style.width = px(s.shadowX);
      v.style.top = px(l.offsetTop + s.shadowY);
      v.style.height = px(l.offsetHeight - s.shadowY);
      v.style.display = '';
      var h = newDiv('DivHShadow', 'font-size:1px; position:absolute;');
      v.parentNode.insertBefore(h, v.nextSibling);
      h.style.backgroundColor = s.shadowColor;
      h.style.opacity = String(s.opacity / 100);
      h.style.left = px(l.offsetLeft + s.shadowX);
      h.style.width = px(l.offsetWidth);
      h.style.top = px(l.offsetTop + l.offsetHeight);
      h.style.height = px(s.shadowY);
      h.style.display = '';
    }
    l.style.visibility = '';
    // Links inside the pop-up work like the page's own.
    I.wirePopups();
    return true;
  };
  agent.hidePopups = function () {
    built = null;
    ['DivPopup', 'DivVShadow', 'DivHShadow'].forEach(function (id) { var e = byId(id); if (e) e.style.display = 'none'; });
  };
  // What a test or the window reads back: the visible layer's box, or null.
  agent.popupBox = function () {
    var l = byId('DivPopup');
    if (!l || l.style.display === 'none' || l.style.visibility === 'hidden') return null;
    var t = byId('DivTitle'), b = byId('DivText');
    return { left: l.offsetLeft, top: l.offsetTop, width: l.offsetWidth, height: l.offsetHeight,
             container: l.parentNode.id || I.tag(l.parentNode), text: b ? b.innerHTML : '',
             title: t ? t.innerHTML : null, bodyTop: b ? b.offsetTop : -1,
             shadows: !!byId('DivVShadow') + !!byId('DivHShadow') };
  };
})();
)JS";

} // namespace

// Needs window.ttxAgent to exist when it runs: without it, or when buildPopup is already there,
// the script returns at once, so it has to follow the script that creates the agent and can be run
// again on the same page without harm. buildPopup measures the hidden layer at 2000px, wide enough
// that long text isn't wrapped by the container's edge, and then shrinks it to the text's own
// width plus deltaX. With a title 30 high, a text 50 high and deltaY 4, the text starts at 30 and
// the layer becomes 84 high.
QString PageAgentPopupScript()
{
    // Only the newest build can be placed, and only once: after builds 1 and 2, placePopup(1)
    // returns false, placePopup(2) shows the layer and clears the record, and a second
    // placePopup(2) returns false. hidePopups clears the record as well, so a placement that
    // arrives after hiding shows nothing. The two shadows meet at the lower right corner: for a
    // layer at 10,20 sized 100 by 40 with both shadow offsets 5, the vertical one covers x 110 to
    // 115 and y 25 to 60, the horizontal one x 15 to 115 and y 60 to 65.
    return QString::fromUtf8(PopupSource);
}

} // namespace helpviewer
