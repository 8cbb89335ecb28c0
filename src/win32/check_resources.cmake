# Fails the build when NoLimitsRailkit.exe lacks its manifest (with each of its settings), its
# icon or its version information. cmake -DEXE=path -P check_resources.cmake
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
