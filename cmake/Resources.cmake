# Resources are copied from res/ into the build tree so that the client and the tests read the same
# files the installed game would. Layout sources (*.layout.json) are not copied: the layout exporter
# (tools/layout_export) turns each into the binary layout file beside it in the build tree, under the
# name the screens load (ui/tiplayer/layer.layout.json becomes ui/tiplayer/layer.csb; see
# docs/layout-format.md).
set(CLIENT_RES_DIR ${PROJECT_BINARY_DIR}/res)
set(CLIENT_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "CJK font placed at the font paths")

file(GLOB_RECURSE CLIENT_RES_FILES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/res ${PROJECT_SOURCE_DIR}/res/*)
set(CLIENT_RES_OUTPUTS)
foreach(f ${CLIENT_RES_FILES})
  if(f MATCHES "\\.layout\\.json$")
    string(REGEX REPLACE "\\.layout\\.json$" ".csb" out ${f})
    add_custom_command(OUTPUT ${CLIENT_RES_DIR}/${out}
      COMMAND layout_export ${PROJECT_SOURCE_DIR}/res/${f} ${CLIENT_RES_DIR}/${out} ${PROJECT_SOURCE_DIR}/res
      DEPENDS ${PROJECT_SOURCE_DIR}/res/${f} layout_export
      COMMENT "Exporting layout ${f}")
    list(APPEND CLIENT_RES_OUTPUTS ${CLIENT_RES_DIR}/${out})
    continue()
  endif()
  add_custom_command(OUTPUT ${CLIENT_RES_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/res/${f} ${CLIENT_RES_DIR}/${f}
    DEPENDS ${PROJECT_SOURCE_DIR}/res/${f})
  list(APPEND CLIENT_RES_OUTPUTS ${CLIENT_RES_DIR}/${f})
endforeach()

# Every font path a screen names gets the CJK font, so measured text in tests is the text on screen.
set(CLIENT_FONT_PATHS font/huakang.ttf font/numberfont.ttf font/numberfont2.ttf res/font/huakang.ttf)
foreach(f ${CLIENT_FONT_PATHS})
  add_custom_command(OUTPUT ${CLIENT_RES_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CLIENT_CJK_FONT} ${CLIENT_RES_DIR}/${f}
    DEPENDS ${CLIENT_CJK_FONT})
  list(APPEND CLIENT_RES_OUTPUTS ${CLIENT_RES_DIR}/${f})
endforeach()

add_custom_target(resources ALL DEPENDS ${CLIENT_RES_OUTPUTS})
