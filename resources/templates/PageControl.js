// Helpers of the print pages. The program copies this file into its temporary folder at
// start, beside the folder the pages are written to.
(function () {
  'use strict';

  // Header fields marked data-optional that stayed empty take no room on the page.
  function hideEmptyFields() {
    var fields = document.querySelectorAll('[data-optional]');
    for (var i = 0; i < fields.length; i++) {
      var value = fields[i].querySelector('.value');
      if (value && value.textContent.replace(/\s+/g, '') === '') {
        fields[i].style.display = 'none';
      }
    }
  }

  // A page printed for one goods marks its lines in red: bring the first into view.
  function showMarkedLine() {
    var marked = document.querySelector('.RedCellText');
    if (marked && marked.scrollIntoView) {
      marked.scrollIntoView({block: 'center'});
    }
  }

  function prepare() {
    hideEmptyFields();
    showMarkedLine();
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', prepare);
  } else {
    prepare();
  }
})();
