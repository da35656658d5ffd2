# fish completion for korvani

# The command: the first word after korvani.
function __korvani_command
    set --local words (commandline -opc)
    test (count $words) -ge 2; and test "$words[2]" = $argv[1]
end

function __korvani_reporting
    __korvani_command report
end

# report and shifts, which share most options.
function __korvani_listing
    __korvani_command report; or __korvani_command shifts
end

function __korvani_periods
    __korvani_command shifts; and printf '%s\n' next-7 next-14 next-30 next-week next-month
    printf '%s\n' last-30 last-365 this-month this-year last-month last-week this-week today \
        yesterday last-year this-quarter last-quarter
end

function __korvani_formats
    printf '%s\n' table csv json
    __korvani_command shifts; and echo ics
end

function __korvani_no_command
    test (count (commandline -opc)) -eq 1
end

complete -c korvani -f
complete -c korvani -n __korvani_no_command -a report -d 'print one report for scripts'
complete -c korvani -n __korvani_no_command -a shifts -d 'list the shifts one by one, the coming ones too'
complete -c korvani -n __korvani_no_command -a profile -d 'print the profile as JSON for scripts'
complete -c korvani -n __korvani_no_command -a help -d 'show the help'
complete -c korvani -n '__korvani_command help; and test (count (commandline -opc)) -eq 2' \
    -a report -d 'the report\'s help'
complete -c korvani -n '__korvani_command help; and test (count (commandline -opc)) -eq 2' \
    -a shifts -d 'the shifts command\'s help'
complete -c korvani -n '__korvani_command help; and test (count (commandline -opc)) -eq 2' \
    -a profile -d 'the profile command\'s help'
complete -c korvani -s h -l help -d 'show the help'
complete -c korvani -s V -l version -d 'show the version'
complete -c korvani -n __korvani_listing -s p -l period -x -d 'the period' -a '(__korvani_periods)'
complete -c korvani -n __korvani_listing -l month -x -d 'a calendar month (YYYY-MM or MM)'
complete -c korvani -n __korvani_listing -l year -x -d 'a calendar year (YYYY)'
complete -c korvani -n __korvani_listing -l from -x -d 'the first day (YYYY-MM-DD)'
complete -c korvani -n __korvani_listing -l to -x -d 'the last day (YYYY-MM-DD)'
complete -c korvani -n __korvani_listing -s f -l format -x -d 'the output format' -a '(__korvani_formats)'
complete -c korvani -n __korvani_reporting -s o -l output -r -F \
    -d 'write to a file (a .csv/.json name chooses the format), replaced only when whole and changed'
complete -c korvani -n '__korvani_command shifts' -s o -l output -r -F \
    -d 'write to a file (a .csv/.json/.ics name chooses the format), replaced only when whole and changed'
complete -c korvani -n __korvani_reporting -s b -l by -x -d 'one row per day, week or month' -a 'day week month'
complete -c korvani -n __korvani_reporting -l order -x -d 'which rows come first' -a 'oldest newest'
complete -c korvani -n '__korvani_listing; or __korvani_command profile' -l password-stdin \
    -d 'read the password from standard input'
