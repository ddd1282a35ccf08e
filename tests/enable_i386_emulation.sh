#!/usr/bin/env bash
# Lets this machine run 32-bit x86 Linux programs, as the 32-bit test stage needs. Where the
# kernel runs no 32-bit code, binfmt_misc hands such programs to QEMU's user-mode emulator, and
# that holds for programs started by scripts too, which is how the report tests run them.
# Mounts binfmt_misc if it is not mounted and registers /usr/bin/qemu-i386-static for i386 ELF
# files, unless a qemu-i386 entry is already there (registering twice fails). The F flag makes
# the kernel open the emulator now, so it is found from any mount namespace or chroot later.
# Then runs PROBE, a 32-bit program, which must exit 0. Needs root, unless the kernel runs
# 32-bit programs itself.
#
#   enable_i386_emulation.sh PROBE
set -uo pipefail
probe=$1
binfmt=/proc/sys/fs/binfmt_misc
emulator=/usr/bin/qemu-i386-static

# On a kernel that runs 32-bit code itself, an emulator registered ahead of it would take over
# every 32-bit program on the machine; leave such a kernel alone.
if [ ! -e "$binfmt/qemu-i386" ] && "$probe" 2>/dev/null; then
  echo "this kernel runs 32-bit programs itself; no emulator needed"
  exit 0
fi
if [ ! -e "$binfmt/register" ]; then
  mount -t binfmt_misc binfmt_misc "$binfmt" ||
    { echo "cannot mount binfmt_misc on $binfmt"; exit 1; }
fi
if [ ! -e "$binfmt/qemu-i386" ]; then
  # The ELF header of an i386 program: 32-bit, little-endian, machine 3. As in QEMU's own
  # registration, the mask ignores the OS ABI byte and accepts both ET_EXEC and ET_DYN
  # (position-independent) files.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:$emulator:F" >"$binfmt/register" ||
    { echo "cannot register $emulator with binfmt_misc"; exit 1; }
  echo "registered $emulator for i386 programs"
fi
grep -q '^enabled' "$binfmt/qemu-i386" || { echo "the qemu-i386 entry is disabled"; exit 1; }
"$probe" || { echo "a 32-bit program does not run through binfmt_misc"; exit 1; }
echo "32-bit programs run through $(sed -n 's/^interpreter //p' "$binfmt/qemu-i386")"
