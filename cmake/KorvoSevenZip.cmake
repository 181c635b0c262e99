# korvo_seven_zip_follows_links(<binary> <variable>)
#
# For the tests: whether the 7za they run packs what a symbolic link points to
# by itself. p7zip's 7za (and Debian's 7-Zip 26, which keeps p7zip's banner line
# and switches) stores a link as a link unless given "-l"; 7-Zip 21 and later
# (Homebrew's 7zz) follows links unless given "-snl", and refuses "-l". The
# program itself tells the two apart from the banner of the 7za that runs.
# Sets <variable> to ON for the second kind; OFF for p7zip, and when the binary
# cannot be run here.
function(korvo_seven_zip_follows_links binary variable)
    execute_process(COMMAND "${binary}" OUTPUT_VARIABLE banner ERROR_QUIET RESULT_VARIABLE result)
    if(banner MATCHES "7-Zip" AND NOT banner MATCHES "p7zip")
        set(${variable} ON PARENT_SCOPE)
    else()
        set(${variable} OFF PARENT_SCOPE)
    endif()
endfunction()
