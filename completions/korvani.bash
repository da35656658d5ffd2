# bash completion for korvani

_korvani() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # "--by=we": bash splits words at "=", so the option stands one or two words back.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi

    if [[ $COMP_CWORD -eq 1 ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'report profile help --help -h --version -V' -- "$cur")
        return
    fi
    if [[ ${COMP_WORDS[1]} == help ]]; then
        [[ $COMP_CWORD -eq 2 ]] && mapfile -t COMPREPLY < <(compgen -W 'report profile' -- "$cur")
        return
    fi
    if [[ ${COMP_WORDS[1]} == profile ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--password-stdin --help -h --version -V' -- "$cur")
        return
    fi
    [[ ${COMP_WORDS[1]} == report ]] || return

    case $prev in
        --period | -p)
            mapfile -t COMPREPLY < <(compgen -W 'last-30 last-365 this-month this-year
                last-month last-week this-week today yesterday last-year this-quarter
                last-quarter' -- "$cur")
            return ;;
        --format | -f)
            mapfile -t COMPREPLY < <(compgen -W 'table csv json' -- "$cur")
            return ;;
        --by | -b)
            mapfile -t COMPREPLY < <(compgen -W 'day week month' -- "$cur")
            return ;;
        --order)
            mapfile -t COMPREPLY < <(compgen -W 'oldest newest' -- "$cur")
            return ;;
        --month | --year | --from | --to)
            return ;;  # a date: nothing to offer
    esac
    mapfile -t COMPREPLY < <(compgen -W '--period -p --month --year --from --to --format -f
        --by -b --order --password-stdin --help -h --version -V' -- "$cur")
}

complete -F _korvani korvani
