# Puts the R package's source folder together at PACKAGE_DIR (run by
# cmake -P from r/CMakeLists.txt): the package's own files from
# PACKAGE_SOURCE, those configured into GENERATED, the engine's files
# (ENGINE_FILES, each in src/ under its folder's name) and the public headers,
# the example answers and item table as the package's data sets, the
# refusal cases shared with the Python module's tests, and the
# example project analysed by the batch run BATCH (in WORK) for
# read_marlowen_project's example.

file(REMOVE_RECURSE "${PACKAGE_DIR}")
file(COPY "${PACKAGE_SOURCE}/" DESTINATION "${PACKAGE_DIR}" PATTERN "*.in" EXCLUDE)
file(COPY "${GENERATED}/DESCRIPTION" "${GENERATED}/LICENSE" DESTINATION "${PACKAGE_DIR}")
file(COPY "${GENERATED}/CITATION" DESTINATION "${PACKAGE_DIR}/inst")
file(COPY "${GENERATED}/Makevars.in" DESTINATION "${PACKAGE_DIR}/src")

foreach(file ${ENGINE_FILES})
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
  get_filename_component(folder "${relative}" DIRECTORY)
  file(COPY "${file}" DESTINATION "${PACKAGE_DIR}/src/${folder}")
endforeach()
file(COPY ${PUBLIC_HEADERS} DESTINATION "${PACKAGE_DIR}/src/marlowen")

# The refusals both bindings check, word for word, among the package's tests.
file(COPY "${SOURCE_DIR}/tests/bindings/refusals.tsv" DESTINATION "${PACKAGE_DIR}/tests/testthat")

# The answers as a data set R reads from data/ (a .csv there is separated by
# semicolons), and the item table as one whose codes stay texts.
file(READ "${SOURCE_DIR}/examples/mathexam.csv" answers)
string(REPLACE "," ";" answers "${answers}")
file(WRITE "${PACKAGE_DIR}/data/mathexam.csv" "${answers}")
file(STRINGS "${SOURCE_DIR}/examples/mathexam-items.csv" rows)
list(POP_FRONT rows header)
if(NOT header STREQUAL "codes,option labels")
  message(FATAL_ERROR "examples/mathexam-items.csv: expected the columns codes and option labels, not ${header}")
endif()
set(codes "")
set(labels "")
foreach(row ${rows})
  string(REPLACE "," ";" row "${row}")
  list(GET row 0 code)
  list(GET row 1 label)
  list(APPEND codes "\"${code}\"")
  list(APPEND labels "\"${label}\"")
endforeach()
list(JOIN codes ", " codes)
list(JOIN labels ", " labels)
file(WRITE "${PACKAGE_DIR}/data/mathexam_items.R"
  "mathexam_items <- data.frame(\n  codes = c(${codes}),\n  option_labels = c(${labels}),\n  stringsAsFactors = FALSE)\n")

file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE_DIR}/examples/mathexam/" DESTINATION "${WORK}")
execute_process(COMMAND "${BATCH}" --yes list.txt WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "marlowen-batch could not analyse the example project: ${errors}")
endif()
file(COPY "${WORK}/mathexam.qv" "${WORK}/mathexam.exo" "${SOURCE_DIR}/examples/mathexam.csv" "${SOURCE_DIR}/examples/mathexam-items.csv"
     DESTINATION "${PACKAGE_DIR}/inst/extdata")
