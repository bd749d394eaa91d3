#!/bin/sh
# Writes the picture fixtures with ImageMagick 6 (/usr/bin/convert) and
# Pillow, then a reference of each PNG: ImageMagick's own reading of it as
# 8-bit RGBA (ref-*.png). Run from this folder.
set -e
IM=/usr/bin/convert
# The drawing: four flat colours on a transparent canvas, 10 x 6.
draw() {
  out=$1; shift
  $IM -size 10x6 xc:none -fill 'rgb(255,0,0)' -draw 'rectangle 1,1 4,4' -fill 'rgb(0,102,255)' \
      -draw 'rectangle 5,0 8,3' -fill 'rgb(255,204,0)' -draw 'point 9,5' -fill 'rgb(51,153,51)' \
      -draw 'rectangle 2,5 6,5' -strip "$@" "$out"
}
# 16-bit colour with a transparent colour: ImageMagick's default for a
# gradient drawn on a transparent canvas (kept as written, not stripped).
$IM -size 10x9 xc:none \( -size 8x7 gradient:red-yellow \) -geometry +1+1 -composite im-rgb16-trns.png
draw PNG64:im-rgba16.png
draw PNG48:im-rgb16.png -background white -flatten
draw im-greya16.png -colorspace gray -define png:bit-depth=16 -define png:color-type=4
draw im-grey16.png -colorspace gray -background black -flatten -define png:bit-depth=16 -define png:color-type=0
$IM -size 10x9 xc:none \( -size 8x7 gradient:gray20-gray80 -colorspace gray \) -geometry +1+1 -composite -strip im-grey16-trns.png
draw im-palette-trns.png
draw im-palette.png -background white -flatten -define png:color-type=3
draw BMP3:im-bmp24.bmp -background white -flatten
draw BMP3:im-bmp8.bmp -background white -flatten -type palette
draw BMP:im-bmp32-alpha.bmp -depth 8
draw im-jpeg.jpg -background white -flatten -quality 90
draw im-jpeg-grey.jpg -background white -flatten -colorspace gray -quality 90
draw im-jpeg-progressive.jpg -background white -flatten -interlace plane -quality 90
/usr/bin/python3 - <<'PY'
from PIL import Image, ImageDraw
im = Image.new('RGBA', (10, 6), (0, 0, 0, 0))
d = ImageDraw.Draw(im)
d.rectangle((1, 1, 4, 4), fill=(255, 0, 0, 255))
d.rectangle((5, 0, 8, 3), fill=(0, 102, 255, 128))
d.point((9, 5), fill=(255, 204, 0, 255))
d.rectangle((2, 5, 6, 5), fill=(51, 153, 51, 255))
im.save('pil-rgba8.png')
flat = Image.new('RGB', im.size, (255, 255, 255))
flat.paste(im, mask=im.split()[3])
flat.save('pil-rgb8.png')
flat.save('pil-rgb8-trns.png', transparency=(255, 255, 255))
grey = flat.convert('L')
grey.save('pil-grey8.png')
grey.save('pil-grey8-trns.png', transparency=255)
im.convert('LA').save('pil-greya8.png')
grey.point(lambda v: v * 257, 'I').convert('I;16').save('pil-grey16.png')
pal = flat.convert('P', palette=Image.ADAPTIVE, colors=8)
pal.save('pil-palette4.png', bits=3)
pal.save('pil-palette4-trns.png', bits=3, transparency=pal.getpixel((0, 0)))
flat.convert('1').save('pil-mono.png')
flat.save('pil-bmp24.bmp')
pal.save('pil-bmp8.bmp')
flat.save('pil-jpeg.jpg', quality=90)
flat.save('pil-jpeg-444.jpg', quality=90, subsampling=0)
PY
# An animation of three images written by gifsicle, the first with a
# transparent colour (blue, index 1).
$IM -size 6x4 xc:red -fill 'rgb(0,0,255)' -draw 'rectangle 1,1 3,2' f1.gif
$IM -size 6x4 xc:red -fill 'rgb(0,160,0)' -draw 'rectangle 2,0 5,3' f2.gif
$IM -size 6x4 xc:'rgb(255,255,0)' -fill red -draw 'point 0,0' f3.gif
gifsicle --no-extensions --loopcount=3 --delay 20 --transparent '#0000FF' f1.gif f2.gif f3.gif >gifsicle-anim.gif
rm f1.gif f2.gif f3.gif
for f in im-*.png pil-*.png; do $IM "$f" -depth 8 -strip "PNG32:ref-$f"; done
