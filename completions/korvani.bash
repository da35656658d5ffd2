# bash completion for korvani

_korvani() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # "--by=we": bash splits words at "=", so the option stands one or two words back.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi

    if [[ $COMP_CWORD -eq 1 ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'report shifts profile help --help -h --version -V' \
            -- "$cur")
        return
    fi
    command=${COMP_WORDS[1]}
    if [[ $command == help ]]; then
        [[ $COMP_CWORD -eq 2 ]] &&
            mapfile -t COMPREPLY < <(compgen -W 'report shifts profile' -- "$cur")
        return
    fi
    if [[ $command == profile ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--password-stdin --help -h --version -V' -- "$cur")
        return
    fi
    [[ $command == report || $command == shifts ]] || return

    local periods='last-30 last-365 this-month this-year last-month last-week this-week today
        yesterday last-year this-quarter last-quarter'
    local formats='table csv json'
    local options='--period -p --month --year --from --to --format -f --output -o
        --password-stdin --help -h --version -V'
    if [[ $command == shifts ]]; then
        periods="next-7 next-14 next-30 next-week next-month $periods"
        formats="$formats ics"
    else
        options="$options --by -b --order"
    fi
    case $prev in
        --period | -p)
            mapfile -t COMPREPLY < <(compgen -W "$periods" -- "$cur")
            return ;;
        --format | -f)
            mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
            return ;;
        --by | -b)
            mapfile -t COMPREPLY < <(compgen -W 'day week month' -- "$cur")
            return ;;
        --order)
            mapfile -t COMPREPLY < <(compgen -W 'oldest newest' -- "$cur")
            return ;;
        --output | -o)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --month | --year | --from | --to)
            return ;;  # a date: nothing to offer
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}

complete -F _korvani korvani
