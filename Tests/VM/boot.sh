#!/bin/sh
# The guest's process 1 after the switch to this machine's root (read-only): writable
# folders in memory, the results share, then the group's cases, then power off.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
src= build= group=
for word in $(cat /proc/cmdline); do
  case "$word" in
    velorin.src=*) src=${word#velorin.src=} ;;
    velorin.build=*) build=${word#velorin.build=} ;;
    velorin.group=*) group=${word#velorin.group=} ;;
    velorin.cases=*) export VM_CASES="${word#velorin.cases=}" ;;
  esac
done

# The project may lie in one of the folders that get memory of their own here (a clone in
# /tmp): it is shown again at its own path, from a view of this machine's root kept first.
mkdir -p /dev/host-root
mount --bind / /dev/host-root
writable="/tmp /run /var/tmp /root /var/log /var/lib"
for dir in $writable; do mount -t tmpfs -o mode=0755 tmpfs "$dir"; done
chmod 1777 /tmp /var/tmp
for path in "$src" "$build"; do
  for dir in $writable; do
    case "$path" in
      "$dir"/*) mountpoint -q "$path" || { mkdir -p "$path" && mount --bind "/dev/host-root$path" "$path"; } ;;
    esac
  done
done
mkdir -p /dev/pts /dev/shm /run/vm
mount -t devpts -o gid=5,mode=0620,ptmxmode=0666 devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000 results /run/vm

python3 -u "$src/Tests/VM/guest.py" --src "$src" --build "$build" --group "$group" --out /run/vm \
  > /run/vm/guest.log 2>&1
echo "$?" > /run/vm/exit
sync
/bin/busybox poweroff -f
