# Puts the page together: index.html.in with the styles, the page's script
# (page_rows.js, page_choices.js, then page.js), the worker's script (the compiled core,
# fflate with its licence, and worker.js) and the example list in place, so
# that index.html is the one file the page needs.  The example goes in as
# hex, so that its bytes, CR LF line ends included, come out as they are.

file(READ ${SOURCE_DIR}/index.html.in page)
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SOURCE_DIR}/page_rows.js rows)
file(READ ${SOURCE_DIR}/page_choices.js choices)
file(READ ${SOURCE_DIR}/page.js script)
set(script "${rows}\n${choices}\n${script}")
file(READ ${CORE_JS} core)
file(READ ${SOURCE_DIR}/worker.js worker)
# fflate, which makes the zips, as its package publishes it
# (third_party/fflate/README.md), its licence kept with it.
file(READ ${SOURCE_DIR}/third_party/fflate/fflate.min.js fflate)
file(READ ${SOURCE_DIR}/third_party/fflate/LICENSE fflate_license)
string(FIND "${fflate_license}" "*/" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "fflate's licence holds \"*/\", which would end its comment")
endif()
set(fflate "/*! fflate ${FFLATE_VERSION}, from third_party/fflate:\n\n${fflate_license}\n*/\n${fflate}")
set(worker "${core}\n${fflate}\n${worker}")
file(READ ${EXAMPLE} example HEX)

# Inlined text must not end its element early, or open a comment that
# changes how the rest of the element is parsed.
foreach(part style script worker)
  string(TOLOWER "${${part}}" lower)
  foreach(marker "</script" "<script" "<!--" "</style")
    string(FIND "${lower}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the page's ${part} holds \"${marker}\"")
    endif()
  endforeach()
endforeach()

# string(REPLACE) takes the texts as they are; configure_file would change
# the ${...} and @...@ of the scripts.
string(REPLACE "@MERIVANE_STYLE@" "${style}" page "${page}")
string(REPLACE "@MERIVANE_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@MERIVANE_EXAMPLE_HEX@" "${example}" page "${page}")
string(REPLACE "@MERIVANE_PAGE_SCRIPT@" "${script}" page "${page}")
string(REPLACE "@MERIVANE_WORKER_SCRIPT@" "${worker}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
