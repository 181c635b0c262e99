# korvo_seven_zip_follows_links(<binary> <variable>)
#
# The two 7-Zip console programs the base directory may hold differ on symbolic
# links: p7zip's 7za stores a link as a link unless it is given "-l", while
# 7-Zip 21 and later (Homebrew's 7zz, installed as 7za where p7zip is not
# offered) packs what a link points to unless given "-snl", and refuses "-l".
# Sets <variable> to ON for the second kind, told apart by the banner each
# prints; OFF for p7zip, and when the binary cannot be run here, so that a
# wrong guess makes every run fail loudly instead of sending links to the farm.
function(korvo_seven_zip_follows_links binary variable)
    execute_process(COMMAND "${binary}" OUTPUT_VARIABLE banner ERROR_QUIET RESULT_VARIABLE result)
    if(banner MATCHES "7-Zip" AND NOT banner MATCHES "p7zip")
        set(${variable} ON PARENT_SCOPE)
    else()
        set(${variable} OFF PARENT_SCOPE)
    endif()
endfunction()
