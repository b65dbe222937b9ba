; The Windows installer of Frostvale 3D. The build runs makensis with these defines:
;   VERSION        the release version, "1.2.3"
;   PAYLOAD        an include file with the macros InstallFolderFiles and RemoveFolderFiles, which install and
;                  remove what goes into the install folder, and RemoveRuntimeFiles FOLDER, which removes the
;                  files the saver and the engine write there (generated from the release layout)
;   SAVER_SOURCE   the built frostvale3d.scr
;   ICON           the product icon
;   OUTFILE        the installer to write
;
; The screen saver goes into the system folder, where the screen-saver settings list it; a 32-bit installer
; lands in SysWOW64 on 64-bit Windows, where 32-bit savers belong. Everything else goes into the install folder.
;
; Whose registry: writing the system folder and Program Files needs an administrator, so the installer runs
; elevated. With UAC the elevated account is normally the signed-in user, and the per-user values ("Path" and
; the optional current screen saver) go to that user's HKCU. The saver is then listed for every account of the
; machine, and "Path" is read from each account's own HKCU; so an Active Setup component also writes "Path" for
; every other account (and for the signed-in user when someone else's credentials did the elevation) at their
; next sign-in.

Unicode true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

!define PRODUCT "Frostvale 3D"
!define DISPLAY_NAME "Frostvale 3D Screensaver"
!define PUBLISHER "Quillon"
!define SAVER "frostvale3d.scr"
!define SETTINGS_KEY "SOFTWARE\Quillon\Frostvale 3D"
!define COMPANY_KEY "SOFTWARE\Quillon"
!define DESKTOP_KEY "Control Panel\Desktop"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Frostvale 3D"
!define ACTIVE_SETUP_KEY "Software\Microsoft\Active Setup\Installed Components\{86DF198C-4938-44FF-95A5-ECE211537ABC}"
!define UNINSTALLER "uninstall.exe"

Name "${DISPLAY_NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${DISPLAY_NAME} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Info\help.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the help page"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!include "${PAYLOAD}"

; Where the saver really is: the system folder of 32-bit programs. This full path is what the screen-saver
; setting must name, because the 64-bit part of Windows that starts savers does not see the redirected folder.
Var SaverFile

!macro FindSaverFile
  ${If} ${RunningX64}
    StrCpy $SaverFile "$WINDIR\SysWOW64\${SAVER}"
  ${Else}
    StrCpy $SaverFile "$SYSDIR\${SAVER}"
  ${EndIf}
!macroend

; Active Setup is read from the native registry view.
!macro UseNativeRegistryView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP|MB_OK "${DISPLAY_NAME} is installed for all users of this computer: please run the setup as an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro RequireAdministrator
  !insertmacro FindSaverFile
FunctionEnd

Function un.onInit
  !insertmacro RequireAdministrator
  !insertmacro FindSaverFile
FunctionEnd

Section "${DISPLAY_NAME} (required)" SectionProgram
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "/oname=${SAVER}" "${SAVER_SOURCE}"
  !insertmacro InstallFolderFiles
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; The particle designer for engine programmers: a page beside the help page, in every account's Start menu.
  ${If} ${FileExists} "$INSTDIR\Info\designer\index.html"
    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Particle designer.lnk" "$INSTDIR\Info\designer\index.html"
    SetShellVarContext current
  ${EndIf}

  WriteRegStr HKCU "${SETTINGS_KEY}" "Path" "$INSTDIR"

  !insertmacro UseNativeRegistryView
  WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "" "${DISPLAY_NAME}"
  WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "Version" "${VERSION_COMMAS}"
  WriteRegDWORD HKLM "${ACTIVE_SETUP_KEY}" "IsInstalled" 1
  WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "StubPath" \
    '"$SYSDIR\reg.exe" add "HKCU\${SETTINGS_KEY}" /v Path /t REG_SZ /d "$INSTDIR" /f'
  SetRegView 32

  SectionGetSize ${SectionProgram} $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Use ${PRODUCT} as my screen saver" SectionCurrentSaver
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SaverFile"
SectionEnd

Section "Uninstall"
  ; The screen-saver setting goes only while it still names this saver; Windows may have stored it in the
  ; short 8.3 form.
  GetFullPathName /SHORT $1 "$SaverFile"
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == $SaverFile
  ${OrIf} $0 == $1
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}
  ; Files in use (a running saver or engine) go at the next restart.
  Delete /REBOOTOK "$SYSDIR\${SAVER}"

  DeleteRegValue HKCU "${SETTINGS_KEY}" "Path"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${COMPANY_KEY}"

  !insertmacro UseNativeRegistryView
  DeleteRegKey HKLM "${ACTIVE_SETUP_KEY}"
  SetRegView 32
  ; Windows notes in each account which Active Setup components have run there.
  DeleteRegKey HKCU "${ACTIVE_SETUP_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  !insertmacro RemoveRuntimeFiles "$INSTDIR"
  ; With UAC, what the saver writes into a protected install folder may land in the account's VirtualStore.
  StrCpy $0 "$INSTDIR" "" 3
  !insertmacro RemoveRuntimeFiles "$LOCALAPPDATA\VirtualStore\$0"
  RMDir "$LOCALAPPDATA\VirtualStore\$0"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\Particle designer.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  SetShellVarContext current
  !insertmacro RemoveFolderFiles
  Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
  ; Last, so that a removed folder means a finished uninstall.
  RMDir "$INSTDIR"
SectionEnd
