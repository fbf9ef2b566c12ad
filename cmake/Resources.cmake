# Resources are copied from res/ into the build tree so that the client and the tests read the same
# files the installed game would. Layout sources (*.layout.json) are exported to binary layout files
# next to them by the layout tool once it exists (see tools/ and docs/layout-format.md).
set(CLIENT_RES_DIR ${PROJECT_BINARY_DIR}/res)
set(CLIENT_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "CJK font placed at the font paths")

file(GLOB_RECURSE CLIENT_RES_FILES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/res ${PROJECT_SOURCE_DIR}/res/*)
set(CLIENT_RES_OUTPUTS)
foreach(f ${CLIENT_RES_FILES})
  add_custom_command(OUTPUT ${CLIENT_RES_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/res/${f} ${CLIENT_RES_DIR}/${f}
    DEPENDS ${PROJECT_SOURCE_DIR}/res/${f})
  list(APPEND CLIENT_RES_OUTPUTS ${CLIENT_RES_DIR}/${f})
endforeach()

# Every font path a screen names gets the CJK font, so measured text in tests is the text on screen.
set(CLIENT_FONT_PATHS font/huakang.ttf font/numberfont.ttf res/font/huakang.ttf)
foreach(f ${CLIENT_FONT_PATHS})
  add_custom_command(OUTPUT ${CLIENT_RES_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CLIENT_CJK_FONT} ${CLIENT_RES_DIR}/${f}
    DEPENDS ${CLIENT_CJK_FONT})
  list(APPEND CLIENT_RES_OUTPUTS ${CLIENT_RES_DIR}/${f})
endforeach()

add_custom_target(resources ALL DEPENDS ${CLIENT_RES_OUTPUTS})
