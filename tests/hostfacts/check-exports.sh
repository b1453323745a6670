#!/usr/bin/env bash
# The host facts library exports the members of its three classes, their
# virtual tables and type information, and nothing else.
set -euo pipefail
library=$1
symbols=$(nm -D --defined-only -C "$library" | cut -d' ' -f3-)
[ -n "$symbols" ] || { echo "no exported symbols in $library"; exit 1; }
others=$(printf '%s\n' "$symbols" |
  grep -v -E '^(HostFacts|OSInfo|MemoryInfo)::|^(vtable|typeinfo|typeinfo name) for (HostFacts|OSInfo|MemoryInfo)$' || true)
if [ -n "$others" ]; then
  echo "exported beyond the three classes:"; printf '%s\n' "$others"; exit 1
fi
for member in 'HostFacts::HostFacts()' 'HostFacts::getCpuName()' 'OSInfo::determineOSInfo()' \
              'OSInfo::ValidateProductSuite(char const*)' 'MemoryInfo::getTotalRAM() const' \
              'HostFacts::getAvailableRAM() const' 'vtable for OSInfo' 'HostFacts::assign(HostFacts const&)'; do
  grep -qxF "$member" <<< "$symbols" || { echo "missing export: $member"; exit 1; }
done
echo "$(printf '%s\n' "$symbols" | wc -l) exports, all of the three classes"
