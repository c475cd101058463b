; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of the Windows edition: per user, without administrator rights; a Start-menu entry
; and an uninstaller listed among the installed programs.
; makensis -DVERSION=1.0.0 -DPROGRAM=drommelby.exe -DSOURCE=<the sources> -DOUTFILE=setup.exe installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Drommelby II"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Drommelby II"
InstallDirRegKey HKCU "Software\Drommelby II" "InstallDir"
ShowInstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Drommelby II"
VIAddVersionKey "FileDescription" "Drommelby II installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drommelby II"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Drommelby II"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=drommelby.exe" "${PROGRAM}"
  File "/oname=README.md" "${SOURCE}/README.md"
  File "/oname=LICENSE" "${SOURCE}/LICENSE"
  File "/oname=COPYING" "${SOURCE}/COPYING"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Drommelby II.lnk" "$INSTDIR\drommelby.exe"
  WriteRegStr HKCU "Software\Drommelby II" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Drommelby II"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Drommelby II developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\drommelby.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Drommelby II.lnk"
  Delete "$INSTDIR\drommelby.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\COPYING"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Drommelby II"
SectionEnd
