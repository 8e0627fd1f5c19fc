# The Debian package, made by CPack from the install rules
# (cmake --build build --target package, or cpack in the build folder):
# marlowen_<version>_<architecture>.deb, installed under /usr.

set(MARLOWEN_PACKAGE_MAINTAINER "The Marlowen developers <maintainers@users.noreply.c-seed-650273ba.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marlowen)
set(CPACK_PACKAGE_VENDOR "The Marlowen developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test item analysis without a parametric model")
set(CPACK_PACKAGE_DESCRIPTION
    "Marlowen analyses how a group of examinees answered the items of a test or
questionnaire, without assuming a parametric model. For every answer option
it estimates a kernel-smoothed option characteristic curve over rank-based
normal scores, derives the test-level functions (expected total score, its
variance, slope and density, an arc-length scale, test information), fits
logistic-quadratic and three-parameter logistic summaries, writes two text
result files per project and stores every result back into the project file.

The package holds the desktop program, marlowen, and the command-line
programs, among them marlowen-batch, which runs the same batch analysis over
a list of projects; their manual pages; the Python module marlowen, which
analyses answers held in NumPy arrays or pandas data frames; the R package
marlowen, which does the same for R's data frames and matrices; and an
example project.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MARLOWEN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the programs link are worked out from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(MARLOWEN_PYTHON)
  # The Python module's interpreter and arrays; its tables need pandas.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MARLOWEN_PYTHON_DEPENDS}")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-pandas, python3-matplotlib")
endif()
if(MARLOWEN_R)
  # The R package needs an R of the interface it was built for (Debian's R
  # provides r-api-4.0) and Rcpp to be loaded.
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "r-base-core" "r-api-4.0" "r-cran-rcpp")
  list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
if(MARLOWEN_DESKTOP)
  # The window's fonts are matched best by Liberation Sans and DejaVu Sans
  # Mono. (Qt's window-system plugins come with its Gui library.)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
endif()

include(CPack)
