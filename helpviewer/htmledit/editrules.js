// What edit mode asks of the engine itself: design mode and the mark rules (paragraph marks, read-only and
// editable elements, target boxes) in adopted sheets. Made as soon as the document exists, before the parser
// adds content, so the engine styles, shapes and lays the page out once, with its marks; the edit layer
// loaded later keeps the same sheets.
(function () {
  'use strict';
  // Sheets belong to the document they were made for.
  if (window.ttxEditRules && window.ttxEditRules.document === document) return;
  var sheet = new CSSStyleSheet(), targetSheet = new CSSStyleSheet(), texts = new Map();
  // Rules given again unchanged leave the sheet alone: a new sheet text makes the engine restyle the page.
  function setRules(s, rules) {
    var text = rules.join('\n');
    if (texts.get(s) === text) return;
    texts.set(s, text);
    s.replaceSync(text);
  }
  var Pilcrow = 'data:image/svg+xml,' + encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="7" height="11"><path d="M3 1h4M3 1v10M5 1v10M3 1a2 2 0 0 0 0 5" ' +
    'stroke="#00f" fill="#00f" stroke-width="1"/></svg>');
  function editRules(opts) {
    var rules = [
      'button, hr, object { -webkit-user-modify: read-only; }',
      'div[class^="section"], img { -webkit-user-modify: read-write; }'
    ];
    if (opts.showParaBr) {
      rules.push('p::after, pre::after { content: ""; display: inline-block; width: 7px; height: 11px; margin-left: 2px; ' +
                 'background: url("' + Pilcrow + '") no-repeat; }');
    }
    setRules(sheet, rules);
  }
  // Target boxes 16 pixels wide; Low maps a line height under 16 to the selectors of the targets on such lines,
  // whose boxes are square.
  function targetRules(opts, low) {
    var rules = [], common = '-webkit-user-modify: read-only; display: inline-block; vertical-align: bottom; overflow: hidden; ';
    if (opts.autoTargets && !opts.showTargets) {
      rules.push('a[name]:not([href]) { ' + common + 'width: 0; height: 0; visibility: hidden; }');
    } else if (opts.autoTargets) {
      rules.push('a[name]:not([href]) { ' + common + 'width: 16px; }');
      rules.push('a[name]:not([href])::before { content: "\\200B"; }');
      Object.keys(low || {}).forEach(function (h) { rules.push(low[h].join(', ') + ' { width: ' + h + 'px; height: ' + h + 'px; }'); });
    }
    setRules(targetSheet, rules);
  }
  function adopt() {
    var now = document.adoptedStyleSheets;
    if (now.length !== 2 || now[0] !== sheet || now[1] !== targetSheet) document.adoptedStyleSheets = [sheet, targetSheet];
  }
  function prepare(opts) {
    if (document.designMode !== 'on') document.designMode = 'on';
    editRules(opts);
    targetRules(opts, null);
    adopt();
    return true;
  }
  window.ttxEditRules = { document: document, editRules: editRules, targetRules: targetRules, adopt: adopt, prepare: prepare };
})();
