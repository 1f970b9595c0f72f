# Which library may use which. Configuring fails when a library names in its DEPS anything its
# layer does not allow; together with each library exposing only its own folder, an include of an
# undeclared layer cannot build. CONTRIBUTING.md explains the layers.

set(VT_QT_CORE Qt6::Core)
set(VT_QT_WIDGETS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Svg Qt6::PrintSupport)

set(VT_ALLOWED_base ${VT_QT_CORE})
set(VT_ALLOWED_platform_forms base ${VT_QT_WIDGETS})
set(VT_ALLOWED_platform_grid base platform_forms ${VT_QT_WIDGETS})
set(VT_ALLOWED_platform_serial base ${VT_QT_CORE})
set(VT_ALLOWED_platform_system base platform_forms ${VT_QT_WIDGETS})
set(VT_ALLOWED_platform_crypto base ${VT_QT_CORE} OpenSSL::Crypto)
set(VT_ALLOWED_platform_browser base platform_forms ${VT_QT_WIDGETS})
# Pure cores: no window, no platform.
set(VT_ALLOWED_calc base ${VT_QT_CORE})
set(VT_ALLOWED_acquisition base calc ${VT_QT_CORE})
set(VT_ALLOWED_report base calc ${VT_QT_CORE})
set(VT_ALLOWED_editions base ${VT_QT_CORE})
# Library classes: the crypto provider, and the message service for the boxes they raise.
set(VT_ALLOWED_lib base platform_crypto platform_forms ${VT_QT_CORE} ZLIB::ZLIB)
# The windows may use everything below them.
set(VT_ALLOWED_app
    base platform_forms platform_grid platform_serial platform_system platform_crypto
    platform_browser calc acquisition report lib editions ${VT_QT_WIDGETS})
# The probe simulator is a program of its own: of the program's libraries it shares only the
# probe's byte formats (acquisition) and the line rate of a tty (platform_serial).
set(VT_ALLOWED_probe_sim_core acquisition platform_serial ${VT_QT_CORE} util)

# Fixtures shared by tests (tests/support); only tests link them.
set(VT_ALLOWED_test_support ${VT_QT_CORE})

# Checks every library made with vt_add_module against the table above.
function(vt_check_layers)
  get_property(modules GLOBAL PROPERTY VT_MODULES)
  foreach(module ${modules})
    if(NOT DEFINED VT_ALLOWED_${module})
      message(FATAL_ERROR "library ${module} has no layer in cmake/layers.cmake")
    endif()
    get_property(deps TARGET ${module} PROPERTY VT_DEPS)
    foreach(dep ${deps})
      if(NOT dep IN_LIST VT_ALLOWED_${module})
        message(FATAL_ERROR "library ${module} may not use ${dep} (cmake/layers.cmake)")
      endif()
    endforeach()
  endforeach()
  # A header of src/app/<core>/ must not share its name with one of src/<core>/: quoted includes
  # look beside the including file first, so it would hide the core's header from the window code.
  foreach(core acquisition calc report)
    file(GLOB window_headers RELATIVE ${PROJECT_SOURCE_DIR}/src/app/${core}
         ${PROJECT_SOURCE_DIR}/src/app/${core}/*.h)
    foreach(header ${window_headers})
      if(EXISTS ${PROJECT_SOURCE_DIR}/src/${core}/${header})
        message(FATAL_ERROR "src/app/${core}/${header} hides src/${core}/${header}")
      endif()
    endforeach()
  endforeach()
endfunction()
