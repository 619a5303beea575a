# wmp_add_resources(<target>): the DLL's resources (registry script, the
# strings the player shows, the information dialog, manifest). The dialog's
# text ends with the site host, a build setting.

set(WMP_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(wmp_add_resources target)
  quillo_text_setting(${target} QUILLO_SITE_HOST "${SITE_HOST}" site_host_rc.h RESOURCE_SCRIPT)
  get_filename_component(settings "${QUILLO_TEXT_SETTING_FILE}" DIRECTORY)
  quillo_add_resources(${target} "${WMP_RESOURCE_DIR}/PluginQuillo.rc"
    INCLUDES "${WMP_RESOURCE_DIR}" "${settings}"
    DEPENDS "${WMP_RESOURCE_DIR}/Sorvane.rgs" "${WMP_RESOURCE_DIR}/PluginQuillo.manifest"
            "${WMP_RESOURCE_DIR}/resource.h" "${QUILLO_TEXT_SETTING_FILE}")
endfunction()
