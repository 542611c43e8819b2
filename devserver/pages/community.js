// The development community: buttons that talk to the app the way community pages do.
(function () {
  'use strict';

  // The app's page-to-app call; pages outside the app have none.
  function post(text) {
    if (window.quillora && window.quillora.postMessage)
      window.quillora.postMessage(String(text));
  }
  window.communityPost = post;

  function showPath() {
    document.getElementById('path').textContent = location.pathname + location.search;
  }

  // The app sets the two properties once the page has loaded; echo them so tests can read them.
  function watchInsets() {
    var last = '';
    function read() {
      var style = getComputedStyle(document.documentElement);
      var top = style.getPropertyValue('--safe-area-inset-top').trim();
      var bottom = style.getPropertyValue('--safe-area-inset-bottom').trim();
      var text = 'top = ' + top + ', bottom = ' + bottom;
      if (text !== last && document.documentElement.style.getPropertyValue('--safe-area-inset-top') !== '') {
        last = text;
        document.getElementById('insets').textContent = 'Safe area: ' + text;
        post('safe-area-css: ' + text);
      }
    }
    read();
    setInterval(read, 100);
  }

  function longText() {
    return 'long:' + new Array(1024 * 1024 + 1).join('x');
  }

  // Unpaired surrogates: no valid UTF-8 text stands for them.
  function brokenText() {
    return 'broken:\uD800\uDBFF' + String.fromCharCode(0xDC00, 0xD83D) + 'end';
  }

  function askCamera() {
    var state = document.getElementById('camera-state');
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      state.textContent = 'camera: unavailable';
      post('camera: unavailable');
      return;
    }
    navigator.mediaDevices.getUserMedia({ video: true }).then(function (stream) {
      stream.getTracks().forEach(function (track) { track.stop(); });
      state.textContent = 'camera: granted';
      post('camera: granted');
    }, function (error) {
      state.textContent = 'camera: ' + error.name;
      post('camera: ' + error.name);
    });
  }

  // What the community asks of the app: one message per button, marked "ql-intent".
  var intents = {
    'intent-open': 'ql-intent?action=open_content&toon_id=1',
    'intent-close': 'ql-intent?action=close',
    'intent-close-v1': 'ql-intent?action=close&version=1',
    'intent-reload': 'ql-intent?action=reload_page_request',
    'intent-download': 'ql-intent?action=file_download&chat_id=chat-1',
    'intent-share': 'ql-intent?action=share',
    'intent-login': 'ql-intent?action=login&callback_url=' + encodeURIComponent('/bots/abc'),
    'intent-home': 'ql-intent?action=home',
    'intent-unknown': 'ql-intent?action=dance'
  };
  window.communityIntents = intents;

  var actions = {
    post: function () { post('tap:hello'); },
    push: function () { history.pushState({ bot: 'abc' }, '', '/bots/abc'); showPath(); },
    long: function () { post(longText()); },
    broken: function () { post(brokenText()); },
    camera: askCamera
  };
  Object.keys(intents).forEach(function (id) {
    actions[id] = function () { post(intents[id]); };
  });
  window.communityActions = actions;

  document.addEventListener('DOMContentLoaded', function () {
    showPath();
    Object.keys(actions).forEach(function (id) {
      var button = document.getElementById(id);
      if (button)
        button.addEventListener('click', actions[id]);
    });
    window.addEventListener('popstate', showPath);
    // ?frame=ADDRESS puts another site's page into a sub-frame, as an embedded advert would.
    var frame = new URLSearchParams(location.search).get('frame');
    if (frame) {
      var element = document.createElement('iframe');
      element.src = frame;
      document.querySelector('main').appendChild(element);
    }
    // ?auto=post,push runs the buttons' actions without taps.
    var auto = new URLSearchParams(location.search).get('auto');
    if (auto)
      auto.split(',').forEach(function (id) { if (actions[id]) actions[id](); });
    watchInsets();
  });
})();
