// The search of a site that Vellomar made: every search box of a page
// (<div class="vellomar-search" data-root="../"> with an <input> and an
// <ol class="vellomar-search-results">) searches the titles and texts of
// every topic of the site, which search-index.js, written beside this file
// by the program, holds. The index is a script, not a file to fetch, so
// that the search works from file:// as well as from any web server; it is
// loaded when a box is first used.
//
// A query is cut into words; a topic is found when each word begins a word
// of its title or text, letter case ignored (Latin and Cyrillic, Ё and ё
// one letter as the help files' links take them, Е another). Topics whose
// titles hold more of the words come first, then the index's order.
(function () {
  "use strict";

  var SHOWN = 20; // results shown at most
  var BEFORE = 40; // characters of a snippet before the first match
  var LENGTH = 160; // characters of a snippet
  // The words shown, as \u escapes so that they read right whatever a
  // server says this file's encoding is.
  // The page's words: Russian on a page in Russian, Ukrainian or
  // Belarusian (as the site's labels), English on any other.
  var lang = (document.documentElement.lang || "").slice(0, 2);
  var russian = lang === "ru" || lang === "uk" || lang === "be";
  var NOTHING = russian ?
      "\u041d\u0438\u0447\u0435\u0433\u043e \u043d\u0435 " +
      "\u043d\u0430\u0439\u0434\u0435\u043d\u043e" : // "Ничего не найдено"
      "Nothing found";
  var FIRST = russian ? "\u041f\u0435\u0440\u0432\u044b\u0435 " : // "Первые "
      "First ";
  var OF = russian ? " \u0438\u0437 " : " of "; // " из "
  var NO_INDEX = russian ?
      "\u0418\u043d\u0434\u0435\u043a\u0441 \u043f\u043e\u0438" +
      "\u0441\u043a\u0430 \u043d\u0435 \u0437\u0430\u0433\u0440\u0443\u0436" +
      "\u0435\u043d" : // "Индекс поиска не загружен"
      "The search index is not loaded";

  var topics = null; // the index, prepared for searching
  var loading = false;
  var failed = false;
  var boxes = [];

  var LETTER = /[\p{L}\p{N}]/u;
  // A letter or a digit of any script: what a word is made of.
  function isWordCode(code) {
    if (code < 0x80) {
      return (code >= 48 && code <= 57) || (code >= 97 && code <= 122) ||
          (code >= 65 && code <= 90);
    }
    return LETTER.test(String.fromCharCode(code));
  }

  // Small letters, one character for one, so that a place in the text is
  // the same place in its small letters.
  function lower(text) {
    var small = text.toLowerCase();
    if (small.length === text.length) return small;
    var out = "";
    for (var i = 0; i < text.length; i++) {
      var c = text.charAt(i).toLowerCase();
      out += c.length === 1 ? c : text.charAt(i);
    }
    return out;
  }

  function wordsOf(query) {
    var small = lower(query);
    var words = [];
    var start = -1;
    for (var i = 0; i <= small.length; i++) {
      var inWord = i < small.length && isWordCode(small.charCodeAt(i));
      if (inWord && start < 0) start = i;
      if (!inWord && start >= 0) {
        var word = small.slice(start, i);
        if (words.indexOf(word) < 0) words.push(word);
        start = -1;
      }
    }
    return words;
  }

  // Where the first word of text from "from" on that begins with word
  // starts, or -1.
  function find(text, word, from) {
    var at = text.indexOf(word, from || 0);
    while (at > 0 && isWordCode(text.charCodeAt(at - 1))) {
      at = text.indexOf(word, at + 1);
    }
    return at;
  }

  function prepare(index) {
    var all = [];
    for (var f = 0; f < index.files.length; f++) {
      var file = index.files[f];
      for (var t = 0; t < file.topics.length; t++) {
        var topic = file.topics[t];
        all.push({file: file, anchor: topic[0], title: topic[1],
                  text: topic[2], smallTitle: lower(topic[1]),
                  smallText: lower(topic[2]), order: all.length});
      }
    }
    return all;
  }

  function search(words) {
    var found = [];
    if (words.length === 0) return found;
    for (var i = 0; i < topics.length; i++) {
      var topic = topics[i];
      var inTitle = 0;
      var first = -1;
      var every = true;
      for (var w = 0; w < words.length; w++) {
        if (find(topic.smallTitle, words[w]) >= 0) {
          inTitle++;
          continue;
        }
        var at = find(topic.smallText, words[w]);
        if (at < 0) {
          every = false;
          break;
        }
        if (first < 0 || at < first) first = at;
      }
      if (every) found.push({topic: topic, inTitle: inTitle, first: first});
    }
    found.sort(function (a, b) {
      return b.inTitle - a.inTitle || a.topic.order - b.topic.order;
    });
    return found;
  }

  // The words' starts in text marked, into element; small is text in small
  // letters, whose words start where the text's do (the snippet starts at
  // a word).
  function appendMarked(element, text, small, words) {
    var at = 0;
    while (at < text.length) {
      var next = -1;
      var length = 0;
      for (var w = 0; w < words.length; w++) {
        var place = find(small, words[w], at);
        if (place >= 0 && (next < 0 || place < next)) {
          next = place;
          length = words[w].length;
        }
      }
      if (next < 0) break;
      element.appendChild(document.createTextNode(text.slice(at, next)));
      var mark = document.createElement("mark");
      mark.textContent = text.slice(next, next + length);
      element.appendChild(mark);
      at = next + length;
    }
    element.appendChild(document.createTextNode(text.slice(at)));
  }

  function snippet(result, words) {
    var text = result.topic.text;
    var small = result.topic.smallText;
    var start = result.first < 0 ? 0 : Math.max(0, result.first - BEFORE);
    // From a word's start, unless the text starts there.
    if (start > 0) {
      var space = text.indexOf(" ", start);
      if (space >= 0 && space < result.first) start = space + 1;
    }
    var end = Math.min(text.length, start + LENGTH);
    var span = document.createElement("span");
    span.className = "snippet";
    if (start > 0) span.appendChild(document.createTextNode("\u2026"));
    appendMarked(span, text.slice(start, end), small.slice(start, end), words);
    if (end < text.length) span.appendChild(document.createTextNode("\u2026"));
    return span;
  }

  function addressOf(box, topic) {
    return box.root + topic.file.page + "#" +
        encodeURIComponent(topic.anchor);
  }

  function note(list, text) {
    var item = document.createElement("li");
    item.className = "note";
    item.textContent = text;
    list.appendChild(item);
  }

  function show(box) {
    var list = box.results;
    while (list.firstChild) list.removeChild(list.firstChild);
    box.first = null;
    var query = box.input.value;
    var words = wordsOf(query);
    if (words.length === 0) return;
    if (failed) {
      note(list, NO_INDEX);
      return;
    }
    if (!topics) return; // shown once the index is loaded
    var found = search(words);
    if (found.length === 0) note(list, NOTHING);
    for (var i = 0; i < found.length && i < SHOWN; i++) {
      var topic = found[i].topic;
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = addressOf(box, topic);
      link.className = "title";
      appendMarked(link, topic.title, topic.smallTitle, words);
      if (i === 0) box.first = link.href;
      var file = document.createElement("span");
      file.className = "file";
      file.textContent = topic.file.file;
      item.appendChild(link);
      item.appendChild(document.createTextNode(" "));
      item.appendChild(file);
      item.appendChild(snippet(found[i], words));
      list.appendChild(item);
    }
    if (found.length > SHOWN) note(list, FIRST + SHOWN + OF + found.length);
  }

  function loaded() {
    if (topics || failed) return;
    if (!window.vellomarSearch) {
      failed = true;
    } else {
      topics = prepare(window.vellomarSearch);
    }
    for (var i = 0; i < boxes.length; i++) show(boxes[i]);
  }

  // The index is a script beside this one, added to the page once.
  function load(box) {
    if (topics || loading) return;
    loading = true;
    if (window.vellomarSearch) {
      loaded();
      return;
    }
    var script = document.createElement("script");
    script.src = box.root + "search-index.js";
    script.onload = loaded;
    script.onerror = function () {
      failed = true;
      loaded();
    };
    document.head.appendChild(script);
  }

  function attach(element) {
    var box = {
      root: element.getAttribute("data-root") || "",
      input: element.querySelector("input"),
      results: element.querySelector(".vellomar-search-results"),
      first: null
    };
    if (!box.input || !box.results) return;
    boxes.push(box);
    box.input.addEventListener("focus", function () { load(box); });
    box.input.addEventListener("input", function () {
      load(box);
      show(box);
    });
    box.input.addEventListener("keydown", function (event) {
      if (event.key === "Enter" && box.first) {
        event.preventDefault();
        window.location.href = box.first;
      } else if (event.key === "Escape") {
        box.input.value = "";
        show(box);
      }
    });
    // A query the browser kept from an earlier visit.
    if (box.input.value) {
      load(box);
      show(box);
    }
  }

  function start() {
    var found = document.querySelectorAll(".vellomar-search");
    for (var i = 0; i < found.length; i++) attach(found[i]);
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
