# Read by cpack before it packs. A package installs into /usr; a program built for another
# prefix would look for its help file in the wrong place. `cpack -D FUDEMOKO_PACKAGE_ANY_PREFIX=ON`
# packs anyway, for checks of the package's contents only.
if(NOT CPACK_FUDEMOKO_BUILT_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX AND NOT FUDEMOKO_PACKAGE_ANY_PREFIX)
  message(FATAL_ERROR "This build is for ${CPACK_FUDEMOKO_BUILT_PREFIX}, the package installs into "
    "${CPACK_PACKAGING_INSTALL_PREFIX}: configure with -DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} (scripts/package does).")
endif()
