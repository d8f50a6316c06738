#!/usr/bin/env bash
# Draws the device picker's model pictures (our own simple shapes): each shows the keys, in
# rows as the model's device view places them, the knobs under them and, where the view has
# one, the touch strip. Keys are the darkest grey, knobs a little lighter, strips lighter than
# the body, so a picture can be read back (the device bar's tests count its keys and knobs).
# Run from this folder; the results are committed, so the build never needs ImageMagick.
set -euo pipefail
convert=${CONVERT:-/usr/bin/convert}

# device FILE "KEYS PER ROW ..." KNOBS [STRIP: none|right|below]
device() {
  local file=$1 rows=($2) knobs=$3 strip=${4:-none}
  local columns=0 count=${#rows[@]}
  for n in "${rows[@]}"; do ((n > columns)) && columns=$n; done
  # The body from (8, 38) to (191, 160), taller for more than four rows; the keys fill its
  # top, the knobs a row below them.
  local left=18 top=48 width=164 height=104 bodyTop=38 bodyBottom=160
  if ((count > 4)); then top=18; height=160; bodyTop=8; bodyBottom=190; fi
  ((knobs > 0)) && height=$((height - 28))
  [ "$strip" = below ] && height=$((height - 16))
  [ "$strip" = right ] && width=$((width - 22))
  local pitch=$((width / columns))
  ((height / count < pitch)) && pitch=$((height / count))
  local key=$((pitch - 5))
  local gridHeight=$((count * pitch - 5))
  local draw=(-fill '#3c3c3c' -stroke '#8a8a8a' -strokewidth 3 -draw "roundrectangle 8,$bodyTop 191,$bodyBottom 14,14" -strokewidth 1.5)
  local row=0
  for n in "${rows[@]}"; do
    local x0=$((left + (width - (n * pitch - 5)) / 2)) y=$((top + row * pitch))
    for ((c = 0; c < n; ++c)); do
      local x=$((x0 + c * pitch))
      draw+=(-fill '#1e1e1e' -stroke '#7a7a7a' -draw "roundrectangle $x,$y $((x + key)),$((y + key)) 3,3")
    done
    row=$((row + 1))
  done
  local below=$((top + gridHeight + 6))
  if [ "$strip" = right ]; then
    draw+=(-fill '#5a5a5a' -stroke '#7a7a7a' -draw "roundrectangle $((left + width + 4)),$top $((left + width + 16)),$((top + gridHeight)) 3,3")
  elif [ "$strip" = below ]; then
    draw+=(-fill '#5a5a5a' -stroke '#7a7a7a' -draw "roundrectangle $left,$below $((left + width)),$((below + 10)) 3,3")
    below=$((below + 16))
  fi
  if ((knobs > 0)); then
    local step=$((width / knobs)) cy=$((below + 11))
    for ((k = 0; k < knobs; ++k)); do
      local cx=$((left + step / 2 + k * step))
      draw+=(-fill '#2a2a2a' -stroke '#9a9a9a' -strokewidth 2 -draw "circle $cx,$cy $((cx + 10)),$cy" -strokewidth 1.5)
    done
  fi
  "$convert" -size 200x198 xc:none "${draw[@]}" -colorspace Gray -strip "images/$file"
}

device EquipmentModel/Pirrel_PRO_E.png "5 5" 4
device EquipmentModel/Pirrel_PRO.png "5 5" 4 below
device EquipmentModel/Pirrel_xiao.png "5 5" 4 below
device EquipmentModel/Ostrun.png "5 5" 4
device EquipmentModel/Tazmer.png "8 8 8 8" 0
device EquipmentModel/Velkor.png "5 5 5" 0
device EquipmentModel/VelkorS.png "5 5 5" 0 right
device EquipmentModel/Marvek.png "3 3 3 3 3" 0
device EquipmentModel/Grelp.png "5 5 5" 3
device EquipmentModel/Fendol_no1.png "5 5 5 3" 0
device EquipmentModel/Ravlin.png "5 5 5" 0
device EquipmentModel/Pascol.png "5 5 5" 0
device EquipmentModel/Kelmot.png "4 4 4" 0
device EquipmentModel/GryndelUrmask.png "4 4 4" 0
device EquipmentModel/Mundrik.png "4 4 4" 0
device EquipmentModel/Obrech.png "3 3 3 3" 0
device EquipmentModel/Mini.png "3 3" 0
device EquipmentModel/OrvoLorva.png "2 3 3 3 3 3" 1
device EquipmentModel/VelkorDresk.png "4 4 4" 6
device EquipmentModel/VelkorTebbin.png "3 3 3" 3
device EquipmentModel/Tebbin6.png "3 3" 3
device EquipmentModel/Sorvand.png "2 2 2" 0
device EquipmentModel/Telvo.png "3 3" 3 below
device IBRECDeck/ibrec.png "3 3 3" 3
