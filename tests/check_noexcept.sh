#!/usr/bin/env bash
# Checks that every function the system or the host calls into the module is noexcept: window
# and dialog procedures, hooks and enumeration callbacks (CALLBACK), thread functions and DllMain
# (WINAPI, APIENTRY), the exports (__cdecl) and Lua C functions (int f(lua_State*)), at each
# declaration and definition. Reads the product sources (each folder with its sub-folders), or
# the files in $TOVEL_NOEXCEPT_FILES.
# Usage: check_noexcept.sh [ignored arguments]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${TOVEL_NOEXCEPT_FILES:-}" ]; then
    read -r -a files <<<"$TOVEL_NOEXCEPT_FILES"
else
    files=()
    for folder in plugin actions events core filelist winlib; do
        while IFS= read -r file; do
            files+=("$file")
        done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
    done
fi
found=$(perl -0777 -ne '
    my $file = $ARGV;
    my $text = $_;
    $text =~ s{/\*.*?\*/}{ my $c = $&; $c =~ s/[^\n]//g; $c }gse;   # comments out, lines kept
    $text =~ s{//[^\n]*}{}g;
    my $args = qr/\((?:[^()]|\([^()]*\))*\)/;
    my @patterns = (qr/\b\w+\s+(?:CALLBACK|WINAPI|APIENTRY|__stdcall|__cdecl)\s+(\w+)\s*$args([^;{]*)[;{]/,
                    qr/\bint\s+(\w+)\s*\(\s*lua_State\s*\*\s*\w*\s*\)([^;{]*)[;{]/);
    for my $pattern (@patterns) {
        while ($text =~ /$pattern/g) {
            my ($name, $trailer) = ($1, $2);
            next if $trailer =~ /\bnoexcept\b/;
            my $line = 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
            print "$file:$line: $name\n";
        }
    }
' "${files[@]}")
count=$(printf '%s' "$found" | grep -c . || true)
if [ "$count" -gt 0 ]; then
    printf '%s\n' "$found" | sed "s|^$root/||; s/^/FAIL: not noexcept: /"
    echo "$count entry point(s) without noexcept"
    exit 1
fi
echo "noexcept ok: ${#files[@]} files, every procedure, hook, thread function, export and Lua C function"
