#!/usr/bin/env bash
# Writes a fontconfig file (the path given) that includes the system's
# configuration (fonts.conf, which fontconfig finds in its own configuration
# folder) and rejects the Purisa face, so that a program started with
# FONTCONFIG_FILE set to it substitutes another face, as on a desktop without
# Purisa. Name the file otherwise than fonts.conf, so that it does not
# include itself.
set -euo pipefail
cat >"$1" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">fonts.conf</include>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Purisa</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
XML
