# Sources that cannot share a unity translation unit with their neighbours: each defines a
# file-local name that another file of its target defines too, names a nested namespace that a
# neighbour's makes ambiguous, or sets logging switches before its first include. They are
# compiled on their own. Those that include X11's headers (whose macros, None or Bool, break
# their neighbours) are here too.
set(quillora_unity_exclusions
  devserver/ContentRoutes.cpp
  platform/device/ProtectedKeyStore.cpp
  platform/sdk/LocalCrashReporter_test.cpp
  platform/webview/EngineWebView.cpp
  platform/window/TextFrame_test.cpp
  platform/window/WindowDesktopArea.cpp
  src/backend/requests/MultipageRequest_test.cpp
  src/backend/requests/catalogue/CatalogueOnTheWire_test.cpp
  src/backend/requests/PaginationRequestExtensions_test.cpp
  src/core/config/RemoteConfigController_test.cpp
  src/core/localization/RemoteLocalizationHelper_test.cpp
  src/core/logging/VessikSwitches_test.cpp
  src/reader/screen/ReadPageScreenTemplate.cpp
  src/reader/screen/ReadPageSettingsPanelTemplate.cpp
  src/screens/hints/HintCard.cpp
  src/screens/language/LanguageSelectorScreen_test.cpp
  src/screens/launch/LaunchManager_test.cpp
  src/screens/tabs/TabSelector_test.cpp
  src/ui/LayoutHelpers_test.cpp
  src/ui/ScrollerControllers_test.cpp
  src/ui/carousel/CarouselPicture_test.cpp
  src/ui/keyboard/Keyboard_test.cpp
)
list(TRANSFORM quillora_unity_exclusions PREPEND ${QUILLORA_ROOT}/)
set(quillora_unity_directories ${QUILLORA_ROOT} ${QUILLORA_ROOT}/app)
if(TARGET devserver_lib)
  list(APPEND quillora_unity_directories ${QUILLORA_ROOT}/devserver)
endif()
if(QUILLORA_BENCH)
  list(APPEND quillora_unity_directories ${QUILLORA_ROOT}/bench)
endif()
set_source_files_properties(${quillora_unity_exclusions} DIRECTORY ${quillora_unity_directories}
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The end-to-end tests each set up their own app and back end under short names of their own;
# they are few, so they keep a translation unit each.
set_property(TARGET e2e_tests PROPERTY UNITY_BUILD OFF)
