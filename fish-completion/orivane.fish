# fish completion for orivane. Installed as vendor_completions.d/orivane.fish, which fish loads
# the first time `orivane` is completed.
#
# Every word offered here is data: the options --help lists, the printers and fonts the program
# lists, file names. Each is printed as a line of a command substitution, which fish takes as one
# word and never expands again; none is handed to eval or written into a completion's own text.

# The lines `orivane OPTION` prints, the program run as the user named it (fish takes the quotes
# away and expands nothing). It may not know the option, or ask a scheduler that does not answer:
# it gets a second, and is killed a second later if it ignores the request to stop; what it says
# on its error output is not shown.
function __orivane_listed
    set -l program (commandline -opc)[1]
    test -n "$program"; or return
    timeout -k 1 1 $program $argv[1] </dev/null 2>/dev/null
end

# The options as the program's --help lists them, so the completion never falls behind it: one a
# line, as long name, short letter, = where it takes a value, and the help's words for it, between
# tabs. Every --NAME the help holds is one, as bash's completion takes them; a line that begins
# with options gives them its words, and its first long one the short form beside it.
function __orivane_options
    set -l help (__orivane_listed --help)
    set -l names (string replace -ra -- '[^a-z0-9=-]' ' ' $help | string split ' ' |
        string match -r -- '^--[a-z][a-z0-9-]*=?' | sort -u)
    for name in (string replace -r -- '=$' '' $names | sort -u)
        set -l value ''
        contains -- $name= $names; and set value =
        set -l short ''
        set -l text ''
        for line in $help
            string match -qr -- '^\s+-' $line; or continue
            set -l trimmed (string trim -l -- $line)
            set -l column (string replace -r -- '  .*$' '' $trimmed)
            set -l forms (string split -- ', ' $column | string replace -r -- '=.*' '')
            contains -- $name $forms; or continue
            set text (string trim -- (string sub -s (math (string length -- "$column") + 1) -- $trimmed))
            set -l longs (string match -- '--*' $forms)
            if test "$longs[1]" = "$name"
                set short (string match -r -- '^-[a-zA-Z]$' $forms | string sub -s 2)
            end
            break
        end
        printf '%s\t%s\t%s\t%s\n' (string sub -s 3 -- $name) "$short[1]" "$value" "$text"
    end
end

# The long name of the option whose value is under the cursor, if any: the word's own --NAME=, or
# the word before it, where --help says that option takes a value.
function __orivane_value_option
    set -l current (commandline -ct)
    if string match -qr -- '^--[a-z][a-z0-9-]*=' $current
        string replace -r -- '^--([a-z][a-z0-9-]*)=.*' '$1' $current
        return 0
    end
    set -l previous (commandline -opc)[-1]
    string match -q -- '-*' $previous; or return 1
    for option in (__orivane_options)
        set -l field (string split \t -- $option)
        test -n "$field[3]"; or continue
        set -l names --$field[1]
        test -n "$field[2]"; and set -a names -$field[2]
        if contains -- $previous $names
            echo $field[1]
            return 0
        end
    end
    return 1
end

# Each long option, with its = where it takes a value, and the help's own words for it.
function __orivane_long_options
    for option in (__orivane_options)
        set -l field (string split \t -- $option)
        set -l name --$field[1]
        test -n "$field[3]"; and set name $name=
        # A tab would split the description off anew; it is a blank here.
        printf '%s\t%s\n' $name (string replace -a \t ' ' -- "$field[4]")
    end
end

# The printer names, one a line; a tab would make the rest of a name its description.
function __orivane_printers
    __orivane_listed --list-printers | string match -v -r -- '^$|\t'
end

# A font is named by the first field of each line --list-fonts prints.
function __orivane_fonts
    __orivane_listed --list-fonts | string replace -rf -- '^\s*(\S+).*' '$1'
end

# The names --paper takes; strip: is followed by a width (8.5in, 210mm).
function __orivane_papers
    printf '%s\n' a3 a4 a5 a6 b4 b5 letter legal executive tabloid ledger 11x17 strip strip:
end

# Files for the word under the cursor (after its --NAME=): banner files and folders first, then
# the rest.
function __orivane_banner_files
    set -l current (commandline -ct)
    set -l prefix (string match -r -- '^--[a-z][a-z0-9-]*=' $current)
    set -l path (string sub -s (math (string length -- "$prefix") + 1) -- $current)
    # fish's own file completion of the word as typed, as its __fish_complete_suffix does: the
    # word is read as a line being completed, never run.
    set -l files (complete -C "__fish_command_without_completions $path" | string replace -r -- '\t.*' '')
    set -l first (string match -r -- '^.*(?:\.ban|\.BAN|/)$' $files)
    set -l rest (string match -v -r -- '^.*(?:\.ban|\.BAN|/)$' $files)
    printf "$prefix%s\n" $first $rest
end

# The value of an option, by its long name: what it takes, where that can be listed.
function __orivane_values
    set -l option (__orivane_value_option); or return
    set -l values
    switch $option
        case scale
            set values 1 2 3
        case format
            set values text ban pdf svg png
        case paper
            set values (__orivane_papers)
        case font
            set values (__orivane_fonts)
        case destination
            set values (__orivane_printers)
        case '*'
            return
    end
    # The --NAME= form completes the whole word.
    set -l prefix (string match -r -- '^--[a-z][a-z0-9-]*=' (commandline -ct))
    printf "$prefix%s\n" $values
end

function __orivane_takes
    contains -- (__orivane_value_option) $argv
end

# TEXT is words, not files: files only where an option takes one.
complete -c orivane -f
complete -c orivane -n 'not __orivane_value_option >/dev/null; and string match -q -- "-*" (commandline -ct)' -a '(__orivane_long_options)'
complete -c orivane -n '__orivane_value_option >/dev/null' -a '(__orivane_values)'
complete -c orivane -n '__orivane_takes output' -F
complete -c orivane -n '__orivane_takes from' -k -a '(__orivane_banner_files)'
# A font may be given as its file too.
complete -c orivane -n '__orivane_takes font; and string match -qr -- "/|^[.~]" (commandline -ct)' -F
