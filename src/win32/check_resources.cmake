# Fails the build when NoLimitsRailkit.exe lacks its manifest (with each of its settings), its
# icon or its version information. cmake -DEXE=path -DICON=railkit.ico -P check_resources.cmake
file(STRINGS "${EXE}" manifest_lines REGEX "Common-Controls|asInvoker|PerMonitorV2|true/pm|activeCodePage|longPathAware|supportedOS")
string(JOIN "\n" manifest "${manifest_lines}")
foreach(needed
        "Microsoft.Windows.Common-Controls" "version=\"6.0.0.0\"" "level=\"asInvoker\""
        "<dpiAwareness>PerMonitorV2" "<dpiAware>true/pm</dpiAware>"
        "<activeCodePage>UTF-8</activeCodePage>" "<longPathAware>true</longPathAware>"
        "supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"")
    string(FIND "${manifest}" "${needed}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${EXE}: the manifest resource lacks ${needed}")
    endif()
endforeach()
# The version block is UTF-16: look for "ProductName" with its zero bytes.
file(READ "${EXE}" hex HEX)
string(FIND "${hex}" "500072006f0064007500630074004e0061006d006500" at)  # P.r.o.d.u.c.t.N.a.m.e
if(at EQUAL -1)
    message(FATAL_ERROR "${EXE}: no version information")
endif()
# Each picture of the icon file is stored whole as an icon resource: look for every one of them.
file(READ "${ICON}" icon HEX)
string(SUBSTRING "${icon}" 8 4 count_hex)  # the entry count, little-endian
string(SUBSTRING "${count_hex}" 2 2 high)
string(SUBSTRING "${count_hex}" 0 2 low)
math(EXPR count "0x${high}${low}")
if(count EQUAL 0)
    message(FATAL_ERROR "${ICON}: an icon file without pictures")
endif()
# Returns the little-endian 32-bit number at byte offset of the icon file in var.
function(icon_number offset var)
    set(value 0)
    foreach(i 3 2 1 0)
        math(EXPR at "2 * (${offset} + ${i})")
        string(SUBSTRING "${icon}" ${at} 2 byte)
        math(EXPR value "${value} * 256 + 0x${byte}")
    endforeach()
    set(${var} ${value} PARENT_SCOPE)
endfunction()
math(EXPR last "${count} - 1")
foreach(entry RANGE ${last})
    math(EXPR base "6 + 16 * ${entry}")
    icon_number(${base}+8 size)
    icon_number(${base}+12 offset)
    math(EXPR from "2 * ${offset}")
    math(EXPR length "2 * ${size}")
    string(SUBSTRING "${icon}" ${from} ${length} picture)
    string(FIND "${hex}" "${picture}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${EXE}: picture ${entry} of ${ICON} is not among its icons")
    endif()
endforeach()
